/*
 * Looks English texts up through one process-wide translator function pointer, and fills the "%s"
 * marks only after translation.
 */
#include "app/ui/UiText.h"

#include <atomic>

namespace {
// Atomic, so installing the translator and reading it from different threads do not race.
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

std::string uiText(const char* english, std::initializer_list<std::string> args) {
    std::string text = uiText(english);
    std::size_t from = 0;
    for (const std::string& arg : args) {
        std::size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        // The search resumes after the inserted value, so a "%s" inside an argument is never
        // replaced. For example, the args {"%s", "x"} on "%s and %s" give "%s and x". Arguments
        // left over after the last mark are ignored.
        from = at + arg.size();
    }
    return text;
}
