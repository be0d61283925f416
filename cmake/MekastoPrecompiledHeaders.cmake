# MekastoPrecompiledHeaders.cmake - one precompiled header of the standard headers the libraries
# use most, shared by every static library (-DMEKASTO_LIBRARY_PCH=ON, as ./check builds).
#
# Every unity batch of every library parses these headers and instantiates the same templates
# from them again; compiled once, they cost a batch a few seconds less. The static libraries all
# compile with the same options (position-independent, the same optimisation and sanitizers), the
# condition for sharing one header; a library that once differs makes clang refuse the header
# with the option's name. Like the batches it hides an include a file forgot, which the release
# build of ./run, without either, still reports.
option(MEKASTO_LIBRARY_PCH "Compile the static libraries over one shared precompiled header of the standard headers" OFF)

# mekasto_share_library_pch(<owner>): <owner> builds the header, every other static library of the
# project reuses it; called once at the end of the top-level CMakeLists.txt, when all are known.
function(mekasto_share_library_pch owner)
  if(NOT MEKASTO_LIBRARY_PCH)
    return()
  endif()
  target_precompile_headers(${owner} PRIVATE <algorithm> <array> <atomic> <charconv> <chrono> <cmath>
    <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional> <set> <string> <string_view>
    <thread> <utility> <vector>)
  mekasto_layering_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT target STREQUAL owner)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
  endforeach()
endfunction()
