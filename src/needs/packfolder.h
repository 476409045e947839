#pragma once

#include <string>

// Packing a folder into a standard ZIP archive, as the pet's droppings are made.

// Writes the content of folder (not the folder itself) into a new ZIP archive at archivePath: files
// deflated, sub-folders as entries of their own ("sub/", also when empty), every entry under its path
// relative to folder. Names are UTF-8 with the archive's UTF-8 flag (a name that is not valid UTF-8 is
// stored as its raw bytes). A symbolic link is stored as a link (its target text, Unix link mode) and
// never followed. Returns whether the archive now exists complete. Writes nothing and returns false
// when archivePath already exists or lies inside folder, when folder is not a folder (a link to one
// does not count), when anything in it cannot be read, or when it holds something that is neither
// file, folder nor link (a pipe, a socket, a device).
bool PackFolder(const std::string &folder, const std::string &archivePath);

// Whether item is folder itself or lies under it, judged by the names alone after resolving "." and
// ".." (links are not looked at). Both paths absolute, or both relative to the same folder.
bool LiesWithin(const std::string &item, const std::string &folder);
