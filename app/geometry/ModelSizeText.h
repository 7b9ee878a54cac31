// The size of a model as the status panel shows it: "50x50x50" in
// millimetres, or "1.9x1.9x1.9" in inches when the profile asks for inches.
#pragma once

#include "app/geometry/Mesh.h"

#include <string>

// metricValue is the profile's `metric` text: any value that sorts after
// "0" (such as "1") selects inches.
std::string modelSizeText(const Mesh& placedMesh, const std::string& metricValue);

// The same with the value read from the profile now (it is never cached).
std::string modelSizeText(const Mesh& placedMesh);
