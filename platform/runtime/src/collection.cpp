/*
 * Keeps an ordered list reached by position or by key, with inserts and removals anywhere in it.
 * The order lives in a binary tree whose subtree sizes give the positions and whose pseudo-random
 * priorities keep it balanced; keys_ maps upper-cased keys to the same nodes. The tree owns the
 * nodes and keys_ only points at them, so Add and removeNode must change both together. A Variant
 * index is first turned into a key or a position, then into a node.
 */
#include "rt/collection.h"

#include <memory>

#include "rt/text.h"

namespace rt {

namespace {

constexpr int kInvalidCall = 5;
constexpr int kSubscript = 9;
constexpr int kDuplicateKey = 457;

// Null counts as given, so as a position it raises 94 rather than being passed over.
bool given(const Variant& v) { return !v.IsMissing() && !v.IsEmpty(); }

}  // namespace

struct Collection::Node {
    Variant item;
    std::optional<Str> key;
    Node* left = nullptr;
    Node* right = nullptr;
    Node* parent = nullptr;
    uint32_t priority = 0;
    size_t size = 1;
};

// A treap keyed by position: split and merge keep subtree sizes and parent
// links; the roots of the pieces they hand back get their parent set by the
// caller.
struct CollectionTree {
    using Node = Collection::Node;

    static size_t sizeOf(const Node* n) { return n ? n->size : 0; }

    static void pull(Node* n) {
        n->size = 1 + sizeOf(n->left) + sizeOf(n->right);
        if (n->left) n->left->parent = n;
        if (n->right) n->right->parent = n;
    }

    // a = the first k nodes of t, b = the rest.
    static void split(Node* t, size_t k, Node*& a, Node*& b) {
        if (!t) {
            a = b = nullptr;
            return;
        }
        if (sizeOf(t->left) < k) {
            // The first argument is a copy of the pointer, so t->right can be both the input and
            // the place for the result. With 2 nodes on the left and k = 3, t is the third node
            // and 0 more are taken from the right.
            split(t->right, k - sizeOf(t->left) - 1, t->right, b);
            a = t;
            pull(a);
        } else {
            split(t->left, k, a, t->left);
            b = t;
            pull(b);
        }
    }

    static Node* merge(Node* a, Node* b) {
        if (!a) return b;
        if (!b) return a;
        if (a->priority > b->priority) {
            a->right = merge(a->right, b);
            pull(a);
            return a;
        }
        b->left = merge(a, b->left);
        pull(b);
        return b;
    }
};

void Collection::destroy(Node* n) noexcept {
    if (!n) return;
    destroy(n->left);
    destroy(n->right);
    delete n;
}

Collection::Node* Collection::nodeAt(size_t index) const {
    Node* n = tree_.root;
    while (n) {
        size_t left = CollectionTree::sizeOf(n->left);
        if (index < left) {
            n = n->left;
        } else if (index == left) {
            return n;
        } else {
            // Skips the left subtree and n itself: index 4 with 2 nodes on the left becomes index
            // 1 on the right.
            index -= left + 1;
            n = n->right;
        }
    }
    raise(kSubscript);  // unreachable for an index below the count
}

size_t Collection::indexOf(const Node* n) {
    size_t index = CollectionTree::sizeOf(n->left);
    for (; n->parent; n = n->parent)
        if (n == n->parent->right) index += CollectionTree::sizeOf(n->parent->left) + 1;
    return index;
}

Collection::Node* Collection::nodeOfKey(const Str& key) const {
    auto it = keys_.find(UCase(key));
    if (it == keys_.end()) raise(kInvalidCall);
    return it->second;
}

size_t Collection::indexOfPosition(int32_t position) const {
    if (position < 1 || position > Count()) raise(kSubscript);
    return static_cast<size_t>(position - 1);
}

size_t Collection::resolve(const Variant& where) const {
    // A text is a key even when it reads as a number: "2" looks up the key "2", not the second
    // item.
    if (where.IsString()) return indexOf(nodeOfKey(where.toStr()));
    return indexOfPosition(where.toLong());
}

void Collection::insertAt(size_t index, Node* n) {
    Node *a, *b;
    CollectionTree::split(tree_.root, index, a, b);
    tree_.root = CollectionTree::merge(CollectionTree::merge(a, n), b);
    // The new root may still hold an old parent, and indexOf climbs until it finds null.
    tree_.root->parent = nullptr;
    ++count_;
    ++version_;
}

void Collection::removeNode(Node* n) {
    // The item is released only once the collection is consistent again: an
    // object's last release may run code that looks at this collection.
    std::unique_ptr<Node> gone(n);
    if (n->key) keys_.erase(UCase(*n->key));
    Node *a, *mid, *b;
    // indexOf needs the links as they were, so it runs before the split; the second split then
    // leaves n alone in mid.
    CollectionTree::split(tree_.root, indexOf(n), a, b);
    CollectionTree::split(b, 1, mid, b);
    tree_.root = CollectionTree::merge(a, b);
    if (tree_.root) tree_.root->parent = nullptr;
    --count_;
    ++version_;
}

void Collection::Add(const Variant& item, std::optional<Str> key, const Variant& before,
                     const Variant& after) {
    const bool hasBefore = given(before), hasAfter = given(after);
    if (hasBefore && hasAfter) raise(kInvalidCall);
    Str folded;
    if (key) {
        folded = UCase(*key);
        if (keys_.count(folded)) raise(kDuplicateKey);
    }
    // Without before or after the item goes last; before 3 gives index 2, after 3 gives index 3. A
    // bad key or position raises here, while the collection is still unchanged.
    size_t at = count_;
    if (hasBefore) at = resolve(before);
    if (hasAfter) at = resolve(after) + 1;

    auto node = std::make_unique<Node>();
    node->item = item;
    node->key = std::move(key);
    // This xorshift step turns zero into zero, so seed_ must start at another value.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    node->priority = seed_;
    // emplace can throw for lack of memory, so it runs while the unique_ptr still owns the node;
    // insertAt allocates nothing.
    if (node->key) keys_.emplace(std::move(folded), node.get());
    insertAt(at, node.release());
}

Variant Collection::Item(const Variant& index) const {
    if (index.IsString()) return Item(index.toStr());
    return Item(index.toLong());
}

Variant Collection::Item(int32_t position) const {
    return nodeAt(indexOfPosition(position))->item;
}

Variant Collection::Item(const Str& key) const { return nodeOfKey(key)->item; }

void Collection::Remove(const Variant& index) {
    if (index.IsString())
        Remove(index.toStr());
    else
        Remove(index.toLong());
}

void Collection::Remove(int32_t position) { removeNode(nodeAt(indexOfPosition(position))); }

void Collection::Remove(const Str& key) { removeNode(nodeOfKey(key)); }

// An absent key answers false here, where Item and Remove raise 5.
bool Collection::Exists(std::u16string_view key) const { return keys_.count(UCase(key)) != 0; }

}  // namespace rt
