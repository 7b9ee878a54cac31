// Marks a user-visible English text in plain C++ code. The text itself is
// the translation key; the Qt layer translates it (QCoreApplication::translate
// with the context "Pexa") when it shows it.
#pragma once

#define PEXA_TEXT(text) text
