// SafeArray.h - SAFEARRAY: n-dimensional automation arrays with bounds.
//
// An array has 1..kMaxSafeArrayDims dimensions, each with a lower bound and an element count,
// and elements of one type: VT_I2, VT_I4, VT_R4, VT_R8, VT_BSTR, VT_BOOL, VT_ERROR, VT_VARIANT,
// VT_UNKNOWN or VT_DISPATCH. New elements are zero: 0, empty texts (null BSTR), empty VARIANTs,
// null interfaces. The array owns its elements: destroying it frees every text, clears every
// VARIANT (so nested arrays and objects go too) and releases every interface.
//
// Order of dimensions: everywhere in this layer dimension 1 is the first (leftmost) one, as in
// a(row, column) of the basic runtime; index vectors list the indices in that order
// (indices[0] for dimension 1) and rgsabound[0] describes dimension 1. In memory the first index
// varies fastest, so only the last dimension can change its size without moving the elements
// (SafeArrayRedim).
//
// Locks: SafeArrayLock / SafeArrayAccessData pin the element memory; while any lock is held the
// array cannot be destroyed or re-dimensioned (DISP_E_ARRAYISLOCKED).
#pragma once

#include "platform/PlatformLimits.h"
#include "platform/automation/Variant.h"

#include <cstdint>

struct SAFEARRAYBOUND {
  uint32_t cElements = 0;
  int32_t lLbound = 0;
};

struct SAFEARRAY {
  uint16_t cDims = 0;
  uint16_t fFeatures = 0;
  uint32_t cbElements = 0;  // bytes per element
  uint32_t cLocks = 0;
  VARTYPE vt = VT_EMPTY;                // element type
  void* pvData = nullptr;               // the elements; null when the array has no elements
  SAFEARRAYBOUND* rgsabound = nullptr;  // cDims bounds, dimension 1 first
};

// A new array; null for a bad element type, 0 or too many dimensions, a size that overflows, or
// when memory runs out. A dimension may have 0 elements.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
// A new one-dimensional array of count elements from lowerBound on.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count);
// Frees the array with its elements; null is allowed (S_OK). DISP_E_ARRAYISLOCKED when locked.
[[nodiscard]] HRESULT SafeArrayDestroy(SAFEARRAY* array);
// *copy = a deep copy (texts copied, VARIANTs copied, interfaces referenced). null gives null.
[[nodiscard]] HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

uint32_t SafeArrayGetDim(const SAFEARRAY* array);       // 0 for null
uint32_t SafeArrayGetElemsize(const SAFEARRAY* array);  // 0 for null
[[nodiscard]] HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
// Bounds of dimension dim (1-based). DISP_E_BADINDEX for a dimension the array does not have,
// E_INVALIDARG for null arguments. The upper bound is lower bound + count - 1.
[[nodiscard]] HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dim, int32_t* lowerBound);
[[nodiscard]] HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dim, int32_t* upperBound);

// Reads the element at the indices (one per dimension) into *out, which points at storage of
// the element type: a BSTR* receives a new copy (the caller frees it), a VARIANT* (initialised;
// it is cleared first) a VariantCopy, an IUnknown** / IDispatch** a new reference, the others
// the plain value. DISP_E_BADINDEX for an index outside the bounds.
[[nodiscard]] HRESULT SafeArrayGetElement(const SAFEARRAY* array, const int32_t* indices, void* out);
// Stores a copy of the value at the indices, releasing what was there. value is the BSTR itself
// for VT_BSTR arrays (null stores the empty text), the interface pointer itself for
// VT_UNKNOWN / VT_DISPATCH, and a pointer to the value for every other type (VARIANT* for
// VT_VARIANT). DISP_E_BADINDEX for an index outside the bounds; E_OUTOFMEMORY.
[[nodiscard]] HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indices, const void* value);
// The address of the element at the indices (no copy; valid while the array lives unchanged).
[[nodiscard]] HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const int32_t* indices, void** element);

[[nodiscard]] HRESULT SafeArrayLock(SAFEARRAY* array);
// E_UNEXPECTED when the array is not locked.
[[nodiscard]] HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks the array and gives its element memory; undo with SafeArrayUnaccessData.
[[nodiscard]] HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
[[nodiscard]] HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// Gives the last dimension the new bounds (the "ReDim Preserve" of the basic runtime): the
// elements that stay keep their values and positions, elements cut off are freed, new ones are
// zero. The other dimensions keep their bounds. DISP_E_ARRAYISLOCKED, E_INVALIDARG,
// E_OUTOFMEMORY (array unchanged on every failure).
[[nodiscard]] HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* lastDimension);

// An owned array: destroyed when it goes (a locked array is then a bug and is asserted).
class CSafeArrayPtr {
public:
  CSafeArrayPtr() = default;
  explicit CSafeArrayPtr(SAFEARRAY* array) : m_array(array) {}
  CSafeArrayPtr(const CSafeArrayPtr&) = delete;
  CSafeArrayPtr& operator=(const CSafeArrayPtr&) = delete;
  CSafeArrayPtr(CSafeArrayPtr&& other) noexcept : m_array(other.m_array) { other.m_array = nullptr; }
  CSafeArrayPtr& operator=(CSafeArrayPtr&& other) noexcept;
  ~CSafeArrayPtr() { Reset(); }

  SAFEARRAY* Get() const { return m_array; }
  [[nodiscard]] SAFEARRAY* Detach();
  void Reset(SAFEARRAY* array = nullptr);
  // For out-parameters: destroys what is held and gives the slot to receive a new array.
  SAFEARRAY** Receive();
  explicit operator bool() const { return m_array != nullptr; }

private:
  SAFEARRAY* m_array = nullptr;
};
