// SlabRooms.h - heap room for the many small result objects of one class, handed out from slabs.
//
// Only this library's own sources include this header. A list run makes and drops hundreds of
// thousands of Wert items of one size; from the general heap each costs an allocation and a free
// through its slower bins. Here a thread takes the rooms of one slab one after the other, and a
// slab goes back to the heap when the last object made in it is gone, whichever thread frees it.
//
// Invariants:
//  1. Every room starts with the address of its slab; the object lives right behind it.
//  2. A slab's holder count is the number of its rooms not yet freed plus one while a thread
//     still takes rooms from it. It opens as if every room were taken; the thread that closes it
//     gives back the rooms it never took. Whoever brings the count to 0 frees the slab.
//  3. A thread's open slab is closed when it is full and when the thread ends. A thread whose
//     open slab has been closed at its end gets a slab of one room for each later object, so a
//     room always has a slab to return to.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>

template <class T, size_t kRoomsPerSlab = 64>
class CSlabRooms {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "slabs come from the plain operator new");

public:
  // Room for one object of size bytes; throws std::bad_alloc when the heap has none. A size other
  // than sizeof(T) (a derived class) comes from the heap as it is.
  static void* Take(size_t size) {
    if (size != sizeof(T)) return ::operator new(size);
    SOpenSlab& open = s_open;
    if (open.threadEnded) return TakeAlone();
    if (open.slab == nullptr || open.used == kRoomsPerSlab) {
      SSlab* fresh = NewSlab(kRoomsPerSlab);
      if (open.slab != nullptr) {
        open.Close();
      } else {
        s_closer.Arm();
      }
      open.slab = fresh;
      open.used = 0;
    }
    return RoomOf(open.slab, open.used++)->Place(open.slab);
  }
  // Gives back what Take handed out for the same size.
  static void Give(void* object, size_t size) noexcept {
    if (size != sizeof(T)) {
      ::operator delete(object);
      return;
    }
    Release(SRoom::OfObject(object)->slab, 1);
  }

private:
  struct SSlab;
  struct SRoom {
    SSlab* slab;
    alignas(T) unsigned char object[sizeof(T)];

    void* Place(SSlab* owner) {
      slab = owner;
      return object;
    }
    static SRoom* OfObject(void* object) {
      return reinterpret_cast<SRoom*>(static_cast<unsigned char*>(object) - offsetof(SRoom, object));
    }
  };
  // The head of a slab; its rooms follow at kFirstRoomOffset.
  struct SSlab {
    std::atomic<size_t> holders;
  };
  static constexpr size_t kFirstRoomOffset =
      (sizeof(SSlab) + alignof(SRoom) - 1) / alignof(SRoom) * alignof(SRoom);
  // Trivially destructible, so that reaching it costs one thread-local look-up and it can still
  // be read while the thread's other objects go.
  struct SOpenSlab {
    SSlab* slab = nullptr;
    size_t used = 0;
    bool threadEnded = false;

    void Close() { Release(slab, kRoomsPerSlab - used + 1); }
  };
  // Closes the thread's open slab when the thread ends; made when the thread opens its first.
  struct SSlabCloser {
    void Arm() {}
    ~SSlabCloser() {
      SOpenSlab& open = s_open;
      if (open.slab != nullptr) open.Close();
      open.slab = nullptr;
      open.threadEnded = true;
    }
  };

  static size_t SlabBytes(size_t rooms) { return kFirstRoomOffset + rooms * sizeof(SRoom); }
  static SRoom* RoomOf(SSlab* slab, size_t index) {
    return reinterpret_cast<SRoom*>(reinterpret_cast<unsigned char*>(slab) + kFirstRoomOffset) + index;
  }
  // A slab whose count holds every room and the taking thread.
  static SSlab* NewSlab(size_t rooms) {
    void* memory = ::operator new(SlabBytes(rooms));
    SSlab* slab = static_cast<SSlab*>(memory);
    new (&slab->holders) std::atomic<size_t>(rooms + 1);
    return slab;
  }
  static void* TakeAlone() {
    SSlab* slab = NewSlab(1);
    slab->holders.store(1, std::memory_order_relaxed);
    return RoomOf(slab, 0)->Place(slab);
  }
  static void Release(SSlab* slab, size_t count) noexcept {
    if (slab->holders.fetch_sub(count, std::memory_order_acq_rel) == count) {
      slab->holders.~atomic();
      ::operator delete(static_cast<void*>(slab));
    }
  }

  static inline thread_local SOpenSlab s_open;
  static inline thread_local SSlabCloser s_closer;
};
