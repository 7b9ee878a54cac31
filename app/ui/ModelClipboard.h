// Cut, Copy and Paste of the right-button menu: copies of the selected
// models, pasted beside their originals. A paste counts toward the
// five-model limit and is one undo step.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/geometry/UndoHistory.h"

#include <vector>

class ModelClipboard {
public:
    enum class Result { Done, NothingSelected, Empty, TooManyModels };

    Result copy(const SceneState& scene);
    // Copy, then delete the selected models (one undo step).
    Result cut(SceneState& scene, UndoHistory& history);
    // Adds the copies, each beside where its original stood, selected and
    // with a fresh id; nothing is pasted when they would pass five models.
    Result paste(SceneState& scene, UndoHistory& history);

    bool empty() const { return models_.empty(); }

private:
    std::vector<ModelEntry> models_;
};
