#pragma once
// A shared member made on first use. It reads like the std::shared_ptr it replaces: -> and *
// reach the object, creating a default one the first time; assigning a shared_ptr (or another
// holder) shares that object, as before. Until then it holds nothing and tests false, so the
// usual "m ? m->field : default" reads the default without creating anything; Peek() answers
// the object or null and never creates. A member never created reads, saves and copies as the
// default object would, and costs no allocation. The holder is one pointer wide: the shared
// pointer sits in a small box made with the object, so the many records that never make theirs
// carry 8 bytes for it, not 16.

#include <memory>

template <class T>
class LazyShared {
public:
    LazyShared() = default;
    LazyShared(std::shared_ptr<T> p) { set(std::move(p)); }  // NOLINT: assigned like the shared_ptr it replaces
    LazyShared(const LazyShared& o) { set(o.box_ ? *o.box_ : nullptr); }
    LazyShared(LazyShared&&) noexcept = default;
    LazyShared& operator=(const LazyShared& o) {
        if (this != &o) set(o.box_ ? *o.box_ : nullptr);
        return *this;
    }
    LazyShared& operator=(LazyShared&&) noexcept = default;
    LazyShared& operator=(std::shared_ptr<T> p) {
        set(std::move(p));
        return *this;
    }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // The object, created on first use.
    T* get() const { return Shared().get(); }
    const std::shared_ptr<T>& Shared() const {
        if (!box_) box_ = std::make_unique<std::shared_ptr<T>>(std::make_shared<T>());
        return *box_;
    }
    operator std::shared_ptr<T>() const { return Shared(); }  // NOLINT: hands the object on like the shared_ptr

    // The object when it was made or assigned, null otherwise; never creates.
    T* Peek() const { return box_ ? box_->get() : nullptr; }
    explicit operator bool() const { return box_ != nullptr; }
    // Back to nothing: the next use makes a fresh default object (shared with no one).
    void Reset() { box_.reset(); }

    friend bool operator==(const LazyShared& a, const LazyShared& b) { return a.Peek() == b.Peek(); }

private:
    // A null pointer assigned is held as nothing, as the shared_ptr member tested false then.
    void set(std::shared_ptr<T> p) {
        if (!p) box_.reset();
        else if (box_) *box_ = std::move(p);
        else box_ = std::make_unique<std::shared_ptr<T>>(std::move(p));
    }
    mutable std::unique_ptr<std::shared_ptr<T>> box_;
};
