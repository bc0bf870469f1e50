#pragma once
// A shared member whose default is one read-only object that every holder shares until it is
// written. Reading (-> and *) reaches the holder's object or the shared default and never creates
// anything; Edit() is the way to write: the first time it copies the default into an object of the
// holder's own. Assigning a shared_ptr sets an object of its own, shared with whoever else holds
// it, as a shared_ptr member would; copying a holder shares what it holds, own object or default.
// A holder can also be null (a null shared_ptr assigned), and then it tests false as before.

#include <memory>

template <class T>
class OwnOnWrite {
public:
    OwnOnWrite() = default;
    OwnOnWrite(std::shared_ptr<T> own) : p_(std::move(own)) {}  // NOLINT: assigned like the shared_ptr it replaces
    OwnOnWrite& operator=(std::shared_ptr<T> own) {
        p_ = std::move(own);
        default_ = false;
        return *this;
    }
    // A holder of the shared default d (never written through any holder).
    static OwnOnWrite Default(const std::shared_ptr<const T>& d) {
        OwnOnWrite h;
        h.p_ = std::const_pointer_cast<T>(d);
        h.default_ = h.p_ != nullptr;
        return h;
    }

    // ---- Reading: the own object or the shared default.
    const T* operator->() const { return p_.get(); }
    const T& operator*() const { return *p_; }
    const T* get() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    bool IsDefault() const { return default_; }
    // The own object, null while the holder reads the default or holds nothing.
    T* Own() const { return default_ ? nullptr : p_.get(); }
    // For readers that take a shared_ptr: the own object, or a new copy of the default (so that
    // nothing written through it reaches the shared one); null stays null.
    std::shared_ptr<T> OwnOrCopy() const { return default_ ? std::make_shared<T>(*p_) : p_; }

    // ---- Writing: the own object, made on first use (a copy of the default, a new T when null).
    T& Edit() {
        if (!p_) p_ = std::make_shared<T>();
        else if (default_) p_ = std::make_shared<T>(*p_);
        default_ = false;
        return *p_;
    }
    // The own object, made as Edit makes it, to be handed on and kept by others.
    const std::shared_ptr<T>& Shared() {
        Edit();
        return p_;
    }

    friend bool operator==(const OwnOnWrite& a, const OwnOnWrite& b) { return a.p_ == b.p_; }
    friend bool operator==(const OwnOnWrite& a, const std::shared_ptr<T>& b) { return a.p_ == b; }

private:
    std::shared_ptr<T> p_;
    bool default_ = false;
};
