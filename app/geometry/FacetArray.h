// The facets of a mesh, with value semantics but shared storage: copies
// share one buffer until one of them is changed, so undo snapshots of a
// scene cost nothing for meshes that did not change.
#pragma once

#include "app/geometry/StlFacet.h"

#include <cstddef>
#include <memory>
#include <vector>

class FacetArray {
public:
    FacetArray() = default;

    std::size_t size() const { return data_ ? data_->size() : 0; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return data_ ? data_->capacity() : 0; }

    const StlFacet& operator[](std::size_t i) const { return (*data_)[i]; }
    const StlFacet* begin() const { return data_ ? data_->data() : nullptr; }
    const StlFacet* end() const { return begin() + size(); }
    const StlFacet* data() const { return begin(); }

    // Mutable access detaches this copy from any other that shares it.
    std::vector<StlFacet>& edit() {
        if (!data_) {
            data_ = std::make_shared<std::vector<StlFacet>>();
        } else if (data_.use_count() > 1) {
            data_ = std::make_shared<std::vector<StlFacet>>(*data_);
        }
        return *data_;
    }

    void clear() { data_.reset(); }

    // True when both copies use the same storage (no copy was made).
    bool sharesStorageWith(const FacetArray& other) const { return data_ == other.data_; }

    bool operator==(const FacetArray& other) const {
        if (data_ == other.data_) return true;
        if (size() != other.size()) return false;
        for (std::size_t i = 0; i < size(); ++i)
            if (!((*this)[i] == other[i])) return false;
        return true;
    }

private:
    std::shared_ptr<std::vector<StlFacet>> data_;
};
