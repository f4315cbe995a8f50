#pragma once

#include <QString>

namespace nerith {

class ImageList;
class SettingsStore;
class SystemServices;

// What the widget display and the layers above it share: the system's services, the settings,
// the pictures and the folder that holds the program's installation files.
struct WidgetContext {
    SystemServices &services;
    SettingsStore &store;
    ImageList &images;
    QString programFolder;
};

} // namespace nerith
