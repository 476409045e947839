#pragma once

#include "core/characterimageset.h"

#include <string>

struct AppPaths;
class SettingsStore;

// Fills every entry: the custom folder's files when "是否使用自定角色" is exactly "1", otherwise the
// built-in images. A custom file that is missing or does not decode as a picture gives that entry its
// built-in image; the other entries still come from their files.
void LoadImageSet(CharacterImageSet &set, const AppPaths &paths, const SettingsStore &config);

// The built-in picture of an entry (GIF bytes); empty only if the program's resources are missing.
std::string BuiltInImage(CharacterImageSet::Entry entry);
