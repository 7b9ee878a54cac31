// Texts the plain C++ code shows to the user, in the user-interface
// language. The core marks its English texts with PEXA_TEXT and looks them
// up here; the Qt layer installs the translator at start-up, tests run with
// the English texts.
#pragma once

#include "app/ui/TextMarker.h"

#include <initializer_list>
#include <string>

using TextTranslator = std::string (*)(const char* english);

// Installs the translator; nullptr restores the English texts.
void setTextTranslator(TextTranslator translator);

// The text in the user-interface language.
std::string uiText(const char* english);

// The text with its "%s" replaced by the argument (after translation, so a
// translation can move the value).
std::string uiText(const char* english, const std::string& arg);
// The same with each "%s" in turn replaced by the next argument.
std::string uiText(const char* english, std::initializer_list<std::string> args);
