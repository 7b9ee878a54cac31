/*
 * Turns the placed mesh's box into the status text "XxYxZ", in whole millimetres or in inches to
 * one decimal; the one-argument form reads the profile's metric value and forwards it.
 */
#include "app/geometry/ModelSizeText.h"

#include "app/geometry/MeshOperations.h"
#include "app/prepare/Profile.h"

#include <algorithm>
#include <cstdio>

std::string modelSizeText(const Mesh& placedMesh, const std::string& metricValue) {
    Vec3f lo{}, hi{};
    meshBounds(placedMesh, lo, hi);
    float e[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    // Each extent is at least 1 mm, so an empty mesh (its zeroed bounds untouched) shows "1x1x1".
    for (float& v : e) v = std::max(v, 1.0f);
    char text[192];  // room for three of the widest floats
    if (metricValue.compare("0") > 0) {
        // Inches are floored at 0.1: 50 mm gives 1.97, shown as "2.0"; 1 mm gives 0.039, shown as
        // "0.1".
        for (float& v : e) v = std::max(v / 25.4f, 0.1f);
        std::snprintf(text, sizeof text, "%.1fx%.1fx%.1f", e[0], e[1], e[2]);
    } else {
        std::snprintf(text, sizeof text, "%.0fx%.0fx%.0f", e[0], e[1], e[2]);
    }
    return text;
}

std::string modelSizeText(const Mesh& placedMesh) {
    return modelSizeText(placedMesh, ReadProfileSetting("Profile", "metric"));
}
