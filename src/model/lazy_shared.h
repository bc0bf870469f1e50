#pragma once
// A shared member made on first use. It reads like the std::shared_ptr it replaces: -> and *
// reach the object, creating a default one the first time; assigning a shared_ptr (or another
// holder) shares that object, as before. Until then it holds nothing and tests false, so the
// usual "m ? m->field : default" reads the default without creating anything; Peek() answers
// the object or null and never creates. A member never created reads, saves and copies as the
// default object would, and costs no allocation.

#include <memory>

template <class T>
class LazyShared {
public:
    LazyShared() = default;
    LazyShared(std::shared_ptr<T> p) : p_(std::move(p)) {}  // NOLINT: assigned like the shared_ptr it replaces
    LazyShared& operator=(std::shared_ptr<T> p) {
        p_ = std::move(p);
        return *this;
    }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // The object, created on first use.
    T* get() const { return Shared().get(); }
    const std::shared_ptr<T>& Shared() const {
        if (!p_) p_ = std::make_shared<T>();
        return p_;
    }
    operator std::shared_ptr<T>() const { return Shared(); }  // NOLINT: hands the object on like the shared_ptr

    // The object when it was made or assigned, null otherwise; never creates.
    T* Peek() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    // Back to nothing: the next use makes a fresh default object (shared with no one).
    void Reset() { p_.reset(); }

    friend bool operator==(const LazyShared& a, const LazyShared& b) { return a.p_ == b.p_; }

private:
    mutable std::shared_ptr<T> p_;
};
