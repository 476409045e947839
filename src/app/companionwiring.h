#pragma once

struct AppContext;
class CustomiseWindow;
class SettingsPanel;

// Where the settings panel and the customisation window meet the companion programs (the guard, the
// music player, the autostart entry, the restart). Everything else of the two windows is connected by
// the main window; these requests reach nothing until the companions are wired in here:
//   SettingsPanel::guardToggled(bool)      -> StartGuard / StopGuard
//   SettingsPanel::autostartToggled(true)  -> CreateAutostartShortcut
//   SettingsPanel::musicRequested()        -> StartMusicPlayer on a worker, then musicPlayerReturned()
//   SettingsPanel::restartRequested()      -> RestartProgram(1)
//   CustomiseWindow::restartRequested()    -> RestartProgram(1)
// Both exits (app/exitprogram.h) already stop the guard.
void ConnectPanelCompanions(SettingsPanel &panel, AppContext &context);
void ConnectCustomiseCompanions(CustomiseWindow &window, AppContext &context);
