/*
 * Estimates print time and filament weight from the placed meshes' summed signed volume and a few
 * profile values, without slicing. readEstimateSettings collects the profile strings, falling back
 * to defaults for missing keys. computePrintEstimate turns them and the progress into numbers and
 * display texts, and uses no other state. UpdatePrintEstimate combines the two, shows the no-model
 * notice at most once per opening, stores the result in g_last for lastPrintEstimate and hands the
 * label texts to the display when there is one.
 */
#include "app/prepare/PrintEstimate.h"

#include "app/geometry/ModelSizeText.h"
#include "app/prepare/Profile.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Holds zeros and "0" texts until the first UpdatePrintEstimate.
PrintEstimate g_last;

// Leading decimal digits as a number, as atoi reads them ("40" -> 40, "4x"
// -> 4, "abc" -> 0), without overflowing.
std::int64_t leadingInteger(const std::string& text) {
    // Example: "  -12ab" gives -12, and a lone "+" gives 0. Reading stops once the value passes
    // 1e9, so it never exceeds about 1e10.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1'000'000'000) break;
    }
    return negative ? -value : value;
}

// Only these exact strings pick a factor. "40", a hand-edited "25" or a missing value all give
// 0.6.
float infillFactor(const std::string& fill) {
    if (fill == "0") return 0.2f;
    if (fill == "10") return 0.3f;
    if (fill == "20") return 0.4f;
    if (fill == "30") return 0.5f;
    return 0.6f;
}

std::string format3(double value) {
    char buf[64];
    // The value is rounded and right-aligned to width 3, so 7.6 gives "  8". The 1e15 limit on L
    // keeps any result well inside the buffer.
    std::snprintf(buf, sizeof buf, "%3.0f", value);
    return buf;
}

}  // namespace

EstimateSettings readEstimateSettings() {
    EstimateSettings s;
    s.fillDensity = ReadProfileSetting("Profile", "fill_density");
    s.support = ReadProfileSetting("Profile", "support");
    s.platformAdhesion = ReadProfileSetting("Profile", "platform_adhesion");
    // materials_select falls back to its default "0" when missing, so a profile without the key
    // reads material1's speed.
    const std::string section =
        ReadProfileSetting("Profile", "materials_select") == "0" ? "material1" : "material2";
    s.printSpeed = ReadProfileSetting(section, "print_speed");
    return s;
}

float signedVolume(const Mesh& mesh) {
    float volume = 0;
    for (const StlFacet& t : mesh.facets) {
        const Vec3f& a = t.vertex1;
        const Vec3f& b = t.vertex2;
        const Vec3f& c = t.vertex3;
        // (cx, cy, cz) is b x c. The dot product with a, divided by 6, is the signed volume of the
        // tetrahedron from the origin to the facet. Over a closed mesh these sum to its volume,
        // positive when facets wind outward.
        const float cx = b.y * c.z - b.z * c.y;
        const float cy = b.z * c.x - b.x * c.z;
        const float cz = b.x * c.y - b.y * c.x;
        volume += (a.x * cx + a.y * cy + a.z * cz) / 6.0f;
    }
    return volume;
}

PrintEstimate computePrintEstimate(const SceneState& scene, const EstimateSettings& settings,
                                   int progress) {
    PrintEstimate e;
    float v = 0;
    for (const ModelEntry& m : scene.models) v += signedVolume(m.placedMesh);
    // Example: a raw volume of 1000 mm^3 with fill "20" gives 400, and support "1" raises that to
    // 480.
    v *= infillFactor(settings.fillDensity);
    if (settings.support == "1") v *= 1.2f;
    if (settings.platformAdhesion == "1") v *= 1.05f;
    e.V = v;
    // The volume is divided by the cross-section of filament with radius 0.875 mm. Example: 480 /
    // (0.765625 * pi) is about 199.6 mm, and W is about 199.6 * 500 / 20000 / 1.75, or 2.85 g.
    e.L = v / (0.875f * 0.875f * std::numbers::pi_v<float>);
    e.W = e.L * 500 / 20000 / 1.75f;

    // Volumes beyond anything printable (or not numbers at all, from a file
    // with broken coordinates) carry no usable estimate.
    if (!std::isfinite(e.L) || std::fabs(e.L) > 1e15f) {
        e.noModelInformation = true;
        return e;
    }
    // A negative speed is as unusable as "0": only the fixed two minutes.
    const std::int64_t speed = leadingInteger(settings.printSpeed);
    // The length is cut to whole millimetres and the division is integral. Example: speed "40"
    // gives 199 * 100 / 40 = 497, plus 120 is 617 s, which is M = 10 minutes. Capping L at 1e15
    // keeps L * 100 inside int64.
    e.T = speed > 0 ? static_cast<std::int64_t>(e.L) * 100 / speed : 0;
    e.T += 120;
    e.M = e.T / 60;

    // A report past the end must not count below zero and look like a broken model.
    progress = std::min(progress, 100);
    // Example: at progress 50, minutes are 10 - 500/100 = 5 and weight is 2.85 - 1.425, about
    // 1.43. Zero or negative progress takes the full values.
    if (progress > 0) {
        e.remainingMinutes = static_cast<double>(e.M - (e.M * progress) / 100);
        e.remainingWeight = e.W - progress * e.W / 100;
    } else {
        e.remainingMinutes = static_cast<double>(e.M);
        e.remainingWeight = e.W;
    }
    // Under one minute reads "0", but under one gram reads "1". At progress 100 the texts are "0"
    // minutes and "1" g.
    e.timeText = e.remainingMinutes < 1 ? "0" : format3(e.remainingMinutes);
    e.weightText = e.remainingWeight < 1 ? "1" : format3(e.remainingWeight);
    // Remaining values go negative only when the volume was negative, as for an inward-wound mesh.
    // Such a mesh is reported like an unusable one.
    if (e.remainingMinutes < 0 || e.remainingWeight < 0) {
        e.noModelInformation = true;
        e.timeText = "0";
        e.weightText = "0";
    }
    return e;
}

EstimateLabels estimateLabels(const PrintEstimate& estimate, bool anyModel,
                              const std::string& firstModelSize, bool inchUnit) {
    const std::string unit = inchUnit ? uiText(PEXA_TEXT(" inch")) : uiText(PEXA_TEXT(" mm"));
    const std::string minutes = uiText(PEXA_TEXT(" min"));
    const std::string grams = uiText(PEXA_TEXT(" g"));
    // With no model, zeros are shown with the units whatever the estimate holds.
    if (!anyModel) return {"0" + minutes, "0" + grams, "0" + unit};
    return {estimate.timeText + minutes, estimate.weightText + grams, firstModelSize + unit};
}

PrintEstimate UpdatePrintEstimate(int progress, const SceneState& scene, const EstimateContext& context) {
    PrintEstimate e = computePrintEstimate(scene, readEstimateSettings(), progress);
    // The flag is cleared before asking, so the notice appears once per opening even when no
    // prompt is set.
    if (e.noModelInformation && context.modelJustOpened && *context.modelJustOpened) {
        *context.modelJustOpened = false;
        if (context.prompt)
            context.prompt->ask(uiText(kNoModelInformationText), PromptButtons::Ok,
                                PromptIcon::Information, uiText(PEXA_TEXT("Notice")));
    }
    // Stored before display, so lastPrintEstimate already holds this result while the panel
    // updates.
    g_last = e;
    if (context.display) {
        const bool anyModel = !scene.models.empty();
        // Only the first model's size is shown.
        const std::string size = anyModel ? modelSizeText(scene.models.front().placedMesh) : std::string();
        EstimateLabels labels = estimateLabels(e, anyModel, size, context.inchUnit);
        context.display->showEstimate(labels.time, labels.weight, labels.size);
    }
    return e;
}

// The reference stays valid, but its contents change with the next UpdatePrintEstimate.
const PrintEstimate& lastPrintEstimate() { return g_last; }
