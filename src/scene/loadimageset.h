#pragma once

#include "core/characterimageset.h"

struct AppPaths;
class SettingsStore;

// Fills every entry: the custom folder's files when "是否使用自定角色" is exactly "1" (a missing file gives
// an empty image for that entry only), otherwise the built-in images.
void LoadImageSet(CharacterImageSet &set, const AppPaths &paths, const SettingsStore &config);
