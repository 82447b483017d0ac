#pragma once

#include "postscript/settings/outputdevice.h"

#include <QString>

class OutputFormatSettings;
class SettingsBinder;
class QWidget;

// The caption of a device's page ("PNG", ..., "Image Word").
QString FormatPageCaption(OutputDevice device);

// The settings page of one output device, its controls bound to the settings
// and its default button running the device's named default action.
QWidget *BuildFormatPage(SettingsBinder &binder, OutputFormatSettings &settings, OutputDevice device);

// The PDF page, with its "General" and "Security" pages.
QWidget *BuildPdfPage(SettingsBinder &binder, OutputFormatSettings &settings);
