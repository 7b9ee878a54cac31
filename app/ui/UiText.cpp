#include "app/ui/UiText.h"

#include <atomic>

namespace {
std::atomic<TextTranslator> translator{nullptr};
}

void setTextTranslator(TextTranslator t) { translator.store(t); }

std::string uiText(const char* english) {
    TextTranslator t = translator.load();
    return t ? t(english) : std::string(english);
}

std::string uiText(const char* english, const std::string& arg) {
    std::string text = uiText(english);
    std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, arg);
    return text;
}
