// A growable array whose memory comes from a tree's store (PlistStore::Allocate), as a node's
// entries do. The first allocation ties it to that store, which must outlive it.
#pragma once

#include "plist_store.h"

#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace olv {

template <class T> class PlistStoreArray {
    static_assert(std::is_nothrow_move_constructible_v<T>, "elements move as the array grows");

public:
    PlistStoreArray() = default;
    ~PlistStoreArray() { Clear(); }
    PlistStoreArray(const PlistStoreArray&) = delete;
    PlistStoreArray& operator=(const PlistStoreArray&) = delete;

    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i)
    {
        assert(i < size_);
        return data_[i];
    }
    const T& operator[](size_t i) const
    {
        assert(i < size_);
        return data_[i];
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }

    // A new element at the end, value-initialized.
    T& Append(PlistStore& store)
    {
        if (size_ == capacity_)
            Relocate(store, capacity_ < 4 ? 4 : capacity_ * size_t(2));
        return *new (data_ + size_++) T();
    }
    void Reserve(PlistStore& store, size_t capacity)
    {
        if (capacity > capacity_)
            Relocate(store, capacity);
    }
    // Gives back the room beyond the elements, where that saves memory.
    void ShrinkToFit()
    {
        if (size_ < capacity_ && store_ && !PlistStore::HasBlockOfItsOwn(capacity_ * sizeof(T)))
            Relocate(*store_, size_);
    }
    // Removes element `position`; the later ones move down one place.
    void Erase(size_t position)
    {
        assert(position < size_);
        for (size_t i = position; i + 1 < size_; ++i)
            data_[i] = std::move(data_[i + 1]);
        data_[--size_].~T();
    }
    // Removes every element and gives back the room.
    void Clear()
    {
        for (size_t i = size_; i > 0; --i)
            data_[i - 1].~T();
        if (data_)
            store_->Free(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    void Relocate(PlistStore& store, size_t capacity)
    {
        assert(capacity >= size_ && (!data_ || store_ == &store)); // what it holds is in one store
        if (capacity > UINT32_MAX)
            throw std::bad_alloc();
        T* data = capacity ? static_cast<T*>(store.Allocate(capacity * sizeof(T))) : nullptr;
        for (size_t i = 0; i < size_; ++i) {
            new (data + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        if (data_)
            store_->Free(data_, capacity_ * sizeof(T));
        store_ = &store;
        data_ = data;
        capacity_ = static_cast<uint32_t>(capacity);
    }

    PlistStore* store_ = nullptr;
    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

} // namespace olv
