// The facets of a mesh, with value semantics but shared storage: copies
// share one buffer until one of them is changed, so undo snapshots of a
// scene cost nothing for meshes that did not change.
#pragma once

#include "app/geometry/StlFacet.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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

    // Names the contents: copies carry it along and every edit() gives a
    // new one, so a cache keyed by it (the view's GL buffers) sees changes.
    // 0 for an empty array that was never edited.
    std::uint64_t contentStamp() const { return stamp_; }

    // Mutable access detaches this copy from any other that shares it.
    std::vector<StlFacet>& edit() {
        stamp_ = nextStamp();
        if (!data_) {
            data_ = std::make_shared<std::vector<StlFacet>>();
        } else if (data_.use_count() > 1) {
            data_ = std::make_shared<std::vector<StlFacet>>(*data_);
        }
        return *data_;
    }

    void clear() {
        data_.reset();
        stamp_ = 0;
    }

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
    static std::uint64_t nextStamp() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    std::shared_ptr<std::vector<StlFacet>> data_;
    std::uint64_t stamp_ = 0;
};
