#pragma once

#include <string>
#include <string_view>

struct AppPaths;

// Digestion: once per start in hunger mode, whatever lies in the large intestine (colonDir) is packed
// into one ZIP archive, the dropping, which goes to the trash; then the large intestine is emptied.

// Makes the dropping of this start. Nothing happens when colonDir is missing, empty or not a real
// folder. Otherwise its content is packed into bellyDir + "/便便_" + T + ".zip", T being
// dateTimeText (FormatDateTime style 0, part 0, of the current local time) without its spaces; the
// archive goes to the trash, and colonDir is emptied (ClearFolder). When the trash refuses the
// archive it stays in bellyDir, and colonDir is emptied all the same; when the archive cannot be made
// (it stays absent then) colonDir is left exactly as it was. Returns whether colonDir was emptied.
bool MakeDropping(const AppPaths &paths, std::string_view dateTimeText);

// The dropping's full path for bellyDir and a FormatDateTime text (spaces removed).
std::string DroppingPath(const std::string &bellyDir, std::string_view dateTimeText);

// Deletes the folder at path with everything in it and creates it again, empty, when IsSafeFolderPath
// (path, runDir) holds and path is a real folder (a symbolic link, even to a folder, is left alone).
// Links inside are deleted as links; what they point to is never touched. Returns whether path is an
// empty folder afterwards because of this call.
bool ClearFolder(const std::string &path, const std::string &runDir);

// Whether path may be cleared: absolute, neither "/" nor the user's home folder, and strictly inside
// runDir, judged after collapsing repeated slashes and resolving "." and "..".
bool IsSafeFolderPath(const std::string &path, const std::string &runDir);
