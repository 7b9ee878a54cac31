// The Qt layer's view of the texts the plain C++ code marks: translated in
// the one context the translation files use for them.
#pragma once

#include <QCoreApplication>
#include <QString>

inline QString trText(const char* english) { return QCoreApplication::translate("Pexa", english); }
