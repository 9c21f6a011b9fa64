// The runtime's keyed collection: an ordered list of variants counted from 1,
// each optionally filed under a text key compared without case (Windows-1252
// upper case).  A key is always text: Item(u"2") looks up the key "2",
// Item(2) takes the second item.
// Errors: a key already held raises 457, a key not held 5, a position
// outside 1..Count 9; a failed call changes nothing.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "rt/object.h"
#include "rt/variant.h"

namespace rt {

class Collection : public virtual Object {
public:
    Collection() = default;

    // Appends the item, or puts it before / after the item that `before` or
    // `after` names (a position, or a text key); Empty and Missing mean "not
    // given".  Giving both raises 5.
    void Add(const Variant& item, std::optional<Str> key = std::nullopt,
             const Variant& before = Variant::Missing(),
             const Variant& after = Variant::Missing());

    // A text variant is a key, anything else is converted to a position.
    Variant Item(const Variant& index) const;
    Variant Item(int32_t position) const;
    Variant Item(const Str& key) const;
    Variant Item(const char16_t* key) const { return Item(Str(key)); }

    // Removing shifts the later items down by one position.
    void Remove(const Variant& index);
    void Remove(int32_t position);
    void Remove(const Str& key);
    void Remove(const char16_t* key) { Remove(Str(key)); }

    int32_t Count() const noexcept { return static_cast<int32_t>(count_); }
    // Moves on with every insertion and removal, so that whoever keeps what
    // it read of a collection (and a reference to it) can tell it went stale.
    uint64_t Version() const noexcept { return version_; }
    bool Exists(std::u16string_view key) const;

    // Walks the items in order.  Each step reads the item at its position
    // anew, so a change to the collection during the walk cannot reach
    // freed memory (a position that no longer exists raises 9).
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Variant;

        const_iterator() = default;
        Variant operator*() const { return owner_->Item(pos_); }
        const_iterator& operator++() {
            ++pos_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator t = *this;
            ++pos_;
            return t;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.owner_ == b.owner_ && a.at() == b.at();
        }

    private:
        friend class Collection;
        const_iterator(const Collection* owner, int32_t pos) : owner_(owner), pos_(pos) {}
        // Past the end compares equal to end() even after removals.
        int32_t at() const { return owner_ && pos_ > owner_->Count() ? owner_->Count() + 1 : pos_; }
        const Collection* owner_ = nullptr;
        int32_t pos_ = 0;
    };
    const_iterator begin() const { return const_iterator(this, 1); }
    const_iterator end() const { return const_iterator(this, Count() + 1); }

private:
    // The items form a tree ordered by position (each node knows the size of
    // its subtree and its parent), so that reaching a position, finding the
    // position of a keyed item, inserting and removing all take O(log n).
    struct Node;
    friend struct CollectionTree;
    static void destroy(Node* n) noexcept;
    Node* nodeAt(size_t index) const;   // 0-based
    static size_t indexOf(const Node* n);
    size_t resolve(const Variant& where) const;  // 0-based insertion point
    Node* nodeOfKey(const Str& key) const;
    size_t indexOfPosition(int32_t position) const;
    void insertAt(size_t index, Node* n);
    void removeNode(Node* n);

    struct Tree {
        Node* root = nullptr;
        ~Tree() { destroy(root); }
    } tree_;
    size_t count_ = 0;
    uint64_t version_ = 0;
    uint32_t seed_ = 0x9E3779B9u;
    // Upper-cased key -> node.
    std::unordered_map<Str, Node*> keys_;
};

}  // namespace rt
