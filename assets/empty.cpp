// Keeps the assets library non-empty before the generator has written any file.
