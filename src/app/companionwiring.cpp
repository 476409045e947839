#include "app/companionwiring.h"

#include "windows/customisewindow.h"
#include "windows/settingspanel.h"

void ConnectPanelCompanions(SettingsPanel &, AppContext &)
{
}

void ConnectCustomiseCompanions(CustomiseWindow &, AppContext &)
{
}
