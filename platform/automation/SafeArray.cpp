// SafeArray.cpp - creation, element access, re-dimensioning and destruction of SAFEARRAYs.
#include "platform/automation/SafeArray.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Creates, copies, reads, writes, resizes and destroys SAFEARRAYs, whose elements lie in one heap
// block. Creation and re-dimensioning check the bounds before memory is touched, so the later
// products of counts and offsets cannot overflow. The element type kept in the array decides how
// an element is handled: texts are duplicated, VARIANTs go through VariantCopy and VariantClear,
// interfaces are reference-counted and the rest is copied as bytes. The lock count is the state
// that lets a caller pin the block, because destroying and re-dimensioning refuse while it is
// above 0. CSafeArrayPtr holds one array and destroys it through the same functions.
uint32_t SafeArrayElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
      return sizeof(int16_t);
    case VT_I4:
      return sizeof(int32_t);
    case VT_R4:
      return sizeof(float);
    case VT_R8:
      return sizeof(double);
    case VT_BOOL:
      return sizeof(VARIANT_BOOL);
    case VT_ERROR:
      return sizeof(HRESULT);
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    case VT_DISPATCH:
      return sizeof(IDispatch*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    // 0 marks a type an array cannot hold. SafeArrayCreate rejects it before the size is used as a
    // divisor in SafeArrayTotalElements.
    default:
      return 0;
  }
}

// The number of elements of all dimensions; false when it overflows the byte limit.
bool SafeArrayTotalElements(uint32_t dims, const SAFEARRAYBOUND* bounds, uint32_t elementSize,
                            size_t& total) {
  total = 1;
  for (uint32_t d = 0; d < dims; ++d) {
    size_t count = bounds[d].cElements;
    // Dividing the limit instead of multiplying the counts keeps the test itself from overflowing.
    // With 8-byte elements and total 10, a count of 5 passes when the limit allows at least 400
    // bytes. A count of 0 is skipped because it would divide by zero.
    if (count != 0 && total > kMaxSafeArrayBytes / elementSize / count) return false;
    total *= count;
    // The upper bound lLbound + count - 1 must stay a 32-bit index.
    if (count != 0 && static_cast<int64_t>(bounds[d].lLbound) + static_cast<int64_t>(count) - 1 >
                          std::numeric_limits<int32_t>::max()) {
      return false;
    }
  }
  // One empty dimension makes the total 0, which is a valid result and not an error.
  return true;
}

// Multiplies without an overflow check, so the bounds must have passed SafeArrayTotalElements, as
// those set by SafeArrayCreate and SafeArrayRedim have.
size_t SafeArrayElementCount(const SAFEARRAY* array) {
  size_t total = 1;
  for (uint32_t d = 0; d < array->cDims; ++d) total *= array->rgsabound[d].cElements;
  return total;
}

// Frees what elements [first, first + count) own and zeroes them; an array about to be freed
// passes zero = false, since nobody reads its elements again.
void SafeArrayReleaseElements(SAFEARRAY* array, size_t first, size_t count, bool zero = true) {
  // An array without elements has no block, so there is nothing to walk or to zero.
  if (array->pvData == nullptr || count == 0) return;
  auto* bytes = static_cast<unsigned char*>(array->pvData) + first * array->cbElements;
  switch (array->vt) {
    case VT_BSTR: {
      auto* texts = reinterpret_cast<BSTR*>(bytes);
      for (size_t i = 0; i < count; ++i) SysFreeString(texts[i]);
      break;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      // Both interface types are released through IUnknown, since IDispatch derives from it.
      auto* objects = reinterpret_cast<IUnknown**>(bytes);
      for (size_t i = 0; i < count; ++i) {
        if (objects[i] != nullptr) objects[i]->Release();
      }
      break;
    }
    case VT_VARIANT: {
      auto* values = reinterpret_cast<VARIANT*>(bytes);
      // The array goes with its elements; an element that cannot be freed has nobody to tell.
      // The tables of results hold numbers and texts nearly only: a number owns nothing and a
      // text is freed here, without the checks of VariantClear for what else a value can be.
      for (size_t i = 0; i < count; ++i) {
        VARIANT& value = values[i];
        if (VariantTypeOwnsNothing(value.vt)) continue;
        if (value.vt == VT_BSTR) {
          SysFreeString(value.bstrVal);
        } else {
          (void)VariantClear(&value);
        }
      }
      break;
    }
    default:
      break;
  }
  // Zeroing drops the pointers just freed, so elements that stay reachable read as empty and are
  // not freed twice.
  if (zero) std::memset(bytes, 0, count * array->cbElements);
}

// The element offset of the indices (dimension 1 fastest). False for an index out of bounds.
bool SafeArrayOffset(const SAFEARRAY* array, const int32_t* indices, size_t& offset) {
  // Each index is made relative to its lower bound and weighted with the size of the dimensions
  // before it. With bounds 1..3 and 0..1, the indices (2, 1) give 1 * 1 + 1 * 3 = 4.
  offset = 0;
  size_t stride = 1;
  for (uint32_t d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& bound = array->rgsabound[d];
    // The subtraction is done in 64 bits, because an index of 2147483647 with a lower bound of -1
    // does not fit in 32.
    int64_t relative = static_cast<int64_t>(indices[d]) - bound.lLbound;
    // A dimension with 0 elements rejects every index, so callers do not compute an address from
    // the null block of an empty array.
    if (relative < 0 || relative >= static_cast<int64_t>(bound.cElements)) return false;
    offset += static_cast<size_t>(relative) * stride;
    stride *= bound.cElements;
  }
  return true;
}

// The array header and its bounds in one block; the bounds follow the header.
SAFEARRAY* SafeArrayAllocateDescriptor(uint32_t dims) {
  // One block means that one free releases header and bounds together. The caller has already
  // limited dims, so the cast to 16 bits below loses nothing.
  void* block = std::calloc(1, sizeof(SAFEARRAY) + dims * sizeof(SAFEARRAYBOUND));
  if (block == nullptr) return nullptr;
  auto* array = new (block) SAFEARRAY();
  array->rgsabound = new (static_cast<unsigned char*>(block) + sizeof(SAFEARRAY)) SAFEARRAYBOUND[dims];
  array->cDims = static_cast<uint16_t>(dims);
  return array;
}

}  // namespace

// Does all checks before the first allocation, so a rejected request leaves nothing to undo.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds) {
  uint32_t elementSize = SafeArrayElementSize(vt);
  if (elementSize == 0 || dims == 0 || dims > kMaxSafeArrayDims || bounds == nullptr) return nullptr;
  size_t total = 0;
  if (!SafeArrayTotalElements(dims, bounds, elementSize, total)) return nullptr;
  SAFEARRAY* array = SafeArrayAllocateDescriptor(dims);
  if (array == nullptr) return nullptr;
  array->vt = vt;
  array->cbElements = elementSize;
  for (uint32_t d = 0; d < dims; ++d) array->rgsabound[d] = bounds[d];
  // An array without elements keeps a null pvData; the release and resize code relies on this.
  if (total > 0) {
    // Zeroed memory is what makes new elements valid: null texts and interfaces, empty VARIANTs
    // and the number 0. SafeArrayCopy depends on it when it has to give up halfway.
    array->pvData = std::calloc(total, elementSize);
    if (array->pvData == nullptr) {
      std::free(array);
      return nullptr;
    }
  }
  return array;
}

// Wraps the single bound on the stack; SafeArrayCreate copies it into the new array, so it need
// not outlive the call.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count) {
  SAFEARRAYBOUND bound;
  bound.cElements = count;
  bound.lLbound = lowerBound;
  return SafeArrayCreate(vt, 1, &bound);
}

// The lock test comes before anything is freed, so a refused call leaves the array whole and still
// owned by the caller.
HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  // The elements must go before the block, because the pointers to free are read from it.
  SafeArrayReleaseElements(array, 0, SafeArrayElementCount(array), false);
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy) {
  if (copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  // The result is null from here until the copy is complete, so a failed call does not hand out a
  // partial array.
  if (array == nullptr) return S_OK;
  // The copy starts with a lock count of 0, whatever locks the source has.
  SAFEARRAY* result = SafeArrayCreate(array->vt, array->cDims, array->rgsabound);
  if (result == nullptr) return E_OUTOFMEMORY;
  size_t count = SafeArrayElementCount(array);
  // Without elements both blocks are null, and the loops and the byte copy are skipped.
  if (count > 0) {
    switch (array->vt) {
      case VT_BSTR: {
        auto* from = static_cast<const BSTR*>(array->pvData);
        auto* to = static_cast<BSTR*>(result->pvData);
        for (size_t i = 0; i < count; ++i) {
          // A null text stays null in the copy; the slot is already zero.
          if (from[i] == nullptr) continue;
          to[i] = SysAllocStringLen(from[i], SysStringLen(from[i]));
          if (to[i] == nullptr) {
            // The new array is not locked, so destroying it cannot fail.
            (void)SafeArrayDestroy(result);
            return E_OUTOFMEMORY;
          }
        }
        break;
      }
      case VT_VARIANT: {
        auto* from = static_cast<const VARIANT*>(array->pvData);
        auto* to = static_cast<VARIANT*>(result->pvData);
        for (size_t i = 0; i < count; ++i) {
          // VariantCopy clears its destination first, which works because the new elements are
          // valid empty VARIANTs. A nested array is copied by a further call of SafeArrayCopy.
          HRESULT hr = VariantCopy(&to[i], &from[i]);
          if (FAILED(hr)) {
            // The new array is not locked, so destroying it cannot fail.
            (void)SafeArrayDestroy(result);
            return hr;
          }
        }
        break;
      }
      case VT_UNKNOWN:
      case VT_DISPATCH: {
        auto* from = static_cast<IUnknown* const*>(array->pvData);
        auto* to = static_cast<IUnknown**>(result->pvData);
        for (size_t i = 0; i < count; ++i) {
          to[i] = from[i];
          // The copy shares the object with the source and holds its own reference, which
          // SafeArrayDestroy later gives back.
          if (to[i] != nullptr) to[i]->AddRef();
        }
        break;
      }
      default:
        std::memcpy(result->pvData, array->pvData, count * array->cbElements);
        break;
    }
  }
  *copy = result;
  return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* array) { return array == nullptr ? 0 : array->cDims; }

uint32_t SafeArrayGetElemsize(const SAFEARRAY* array) { return array == nullptr ? 0 : array->cbElements; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = array->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dim, int32_t* lowerBound) {
  if (array == nullptr || lowerBound == nullptr) return E_INVALIDARG;
  // Dimension 0 is refused here, before dim - 1 would wrap around to a huge index.
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *lowerBound = array->rgsabound[dim - 1].lLbound;
  return S_OK;
}

// An empty dimension reports an upper bound one below its lower bound: lower bound 1 with 0
// elements gives 0, while lower bound 5 with 3 elements gives 7.
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dim, int32_t* upperBound) {
  if (array == nullptr || upperBound == nullptr) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& bound = array->rgsabound[dim - 1];
  *upperBound = static_cast<int32_t>(static_cast<int64_t>(bound.lLbound) + bound.cElements - 1);
  return S_OK;
}

// Takes no lock, so a later SafeArrayRedim may move the block and leave the address stale. Hold a
// lock while the address is in use.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const int32_t* indices, void** element) {
  if (array == nullptr || indices == nullptr || element == nullptr) return E_INVALIDARG;
  size_t offset = 0;
  if (!SafeArrayOffset(array, indices, offset)) return DISP_E_BADINDEX;
  *element = static_cast<unsigned char*>(array->pvData) + offset * array->cbElements;
  return S_OK;
}

// The function cannot check what out points to; the array's own type decides how many bytes are
// written and how, so the caller must match it.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, void* out) {
  if (array == nullptr || indices == nullptr || out == nullptr) return E_INVALIDARG;
  size_t offset = 0;
  if (!SafeArrayOffset(array, indices, offset)) return DISP_E_BADINDEX;
  const void* element = static_cast<const unsigned char*>(array->pvData) + offset * array->cbElements;
  switch (array->vt) {
    case VT_BSTR: {
      BSTR text = *static_cast<const BSTR*>(element);
      BSTR copy = nullptr;
      if (text != nullptr) {
        copy = SysAllocStringLen(text, SysStringLen(text));
        // out has not been written at this point, so a failed copy leaves the caller's variable as
        // it was.
        if (copy == nullptr) return E_OUTOFMEMORY;
      }
      *static_cast<BSTR*>(out) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      return VariantCopy(static_cast<VARIANT*>(out), static_cast<const VARIANT*>(element));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* object = *static_cast<IUnknown* const*>(element);
      if (object != nullptr) object->AddRef();
      *static_cast<IUnknown**>(out) = object;
      return S_OK;
    }
    default:
      std::memcpy(out, element, array->cbElements);
      return S_OK;
  }
}

// For types that own memory the new value is secured before the old one is let go, so a failed
// call leaves the element unchanged.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const void* value) {
  if (array == nullptr || indices == nullptr) return E_INVALIDARG;
  size_t offset = 0;
  if (!SafeArrayOffset(array, indices, offset)) return DISP_E_BADINDEX;
  void* element = static_cast<unsigned char*>(array->pvData) + offset * array->cbElements;
  switch (array->vt) {
    case VT_BSTR: {
      auto text = static_cast<const char16_t*>(value);
      // The length comes from SysStringLen, so value has to be a real BSTR and not a plain
      // character array.
      BSTR copy = SysAllocStringLen(text, SysStringLen(text));
      if (copy == nullptr) return E_OUTOFMEMORY;
      BSTR* slot = static_cast<BSTR*>(element);
      // Freeing after copying also allows value to be the very text stored in this slot.
      SysFreeString(*slot);
      *slot = copy;
      return S_OK;
    }
    case VT_VARIANT: {
      if (value == nullptr) return E_INVALIDARG;
      VARIANT copy;
      VariantInit(&copy);
      HRESULT hr = VariantCopy(&copy, static_cast<const VARIANT*>(value));
      if (FAILED(hr)) return hr;
      VARIANT* slot = static_cast<VARIANT*>(element);
      // Clearing fails when the old element holds a locked array; the element then stays and the
      // new copy is dropped.
      hr = VariantClear(slot);
      if (FAILED(hr)) {
        // A copy VariantCopy has just made holds no locked array and clears without fail.
        (void)VariantClear(&copy);
        return hr;
      }
      *slot = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      // The interface is passed as the pointer itself.
      auto* object = static_cast<IUnknown*>(const_cast<void*>(value));
      // The new reference is taken before the old one is released. Storing the same object again
      // could otherwise destroy it in between.
      if (object != nullptr) object->AddRef();
      IUnknown** slot = static_cast<IUnknown**>(element);
      IUnknown* old = *slot;
      *slot = object;
      // Release may run code that looks at this array, so the slot already holds the new pointer.
      if (old != nullptr) old->Release();
      return S_OK;
    }
    default:
      if (value == nullptr) return E_INVALIDARG;
      std::memcpy(element, value, array->cbElements);
      return S_OK;
  }
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // Wrapping to 0 would make a locked array look unlocked.
  if (array->cLocks == std::numeric_limits<uint32_t>::max()) return E_UNEXPECTED;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // Counting below 0 would wrap to the largest value and leave the array locked.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

// For an array without elements this succeeds with a null pointer, and the lock still has to be
// undone.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(array);
  if (FAILED(hr)) return hr;
  *data = array->pvData;
  return S_OK;
}

// Gives back one lock. Accesses nest, so the block stays pinned until the last one is undone.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

// Growing 2 x 3 to 2 x 5 keeps elements 0 to 5 in place and adds 6 to 9 as zero. The new bounds
// are stored last, after the steps that can fail.
HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* lastDimension) {
  if (array == nullptr || lastDimension == nullptr || array->cDims == 0) return E_INVALIDARG;
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  const uint32_t last = array->cDims - 1u;
  // The last dimension varies slowest, so the elements that stay are exactly the first
  // min(old, new) of the block and nothing moves.
  SAFEARRAYBOUND newBounds[kMaxSafeArrayDims];
  for (uint32_t d = 0; d < array->cDims; ++d) newBounds[d] = array->rgsabound[d];
  newBounds[last] = *lastDimension;
  size_t newTotal = 0;
  // The checks run on a local copy of the bounds, so the array is untouched when the new size is
  // refused.
  if (!SafeArrayTotalElements(array->cDims, newBounds, array->cbElements, newTotal)) return E_INVALIDARG;
  size_t oldTotal = SafeArrayElementCount(array);
  // An equal total means that at most the lower bound changes, as from 1..3 to 0..2, or that the
  // array stays empty because another dimension has 0 elements.
  if (newTotal == oldTotal) {
    array->rgsabound[last] = *lastDimension;
    return S_OK;
  }
  if (newTotal < oldTotal) {
    // What the cut-off elements own is freed while they are still in the block; realloc would just
    // drop the pointers.
    SafeArrayReleaseElements(array, newTotal, oldTotal - newTotal);
    // realloc with size 0 is not portable, and an empty array must have a null pvData.
    if (newTotal == 0) {
      std::free(array->pvData);
      array->pvData = nullptr;
    } else {
      // Shrinking in place cannot fail in a way that loses data: keep the old block if it does.
      void* smaller = std::realloc(array->pvData, newTotal * array->cbElements);
      if (smaller != nullptr) array->pvData = smaller;
    }
    array->rgsabound[last] = *lastDimension;
    return S_OK;
  }
  // The result goes into its own variable, because the old block stays valid when realloc fails.
  // For an array that was empty, realloc of null acts as malloc.
  void* larger = std::realloc(array->pvData, newTotal * array->cbElements);
  if (larger == nullptr) return E_OUTOFMEMORY;
  // realloc leaves the added bytes undefined, and they would later be taken for pointers to free.
  std::memset(static_cast<unsigned char*>(larger) + oldTotal * array->cbElements, 0,
              (newTotal - oldTotal) * array->cbElements);
  array->pvData = larger;
  array->rgsabound[last] = *lastDimension;
  return S_OK;
}

// ---- CSafeArrayPtr ----

CSafeArrayPtr& CSafeArrayPtr::operator=(CSafeArrayPtr&& other) noexcept {
  // Detach empties other before Reset takes the array, so two owners do not hold it at the same
  // time.
  if (this != &other) Reset(other.Detach());
  return *this;
}

// The caller takes over the duty to destroy the array.
SAFEARRAY* CSafeArrayPtr::Detach() {
  SAFEARRAY* array = m_array;
  m_array = nullptr;
  return array;
}

// The new array is in place before the old one is destroyed, since releasing elements may run code
// that reaches this object. The array passed in must not be the one already held.
void CSafeArrayPtr::Reset(SAFEARRAY* array) {
  SAFEARRAY* old = m_array;
  m_array = array;
  if (old != nullptr) {
    // hr is read just by the assert, which disappears in builds with NDEBUG.
    [[maybe_unused]] HRESULT hr = SafeArrayDestroy(old);
    assert(SUCCEEDED(hr) && "an owned SAFEARRAY was still locked when it was destroyed");
  }
}

// The slot is null when it is handed out, so a callee that stores nothing leaves this object
// empty.
SAFEARRAY** CSafeArrayPtr::Receive() {
  Reset();
  return &m_array;
}
