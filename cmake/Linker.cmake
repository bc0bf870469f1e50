# A faster linker when the machine has one: mold, else lld, else the compiler's default (GNU ld).
# The sanitized test executables link large; GNU ld spends seconds on each.
# VEMORA_LINKER=default keeps the compiler's own.
include(CheckLinkerFlag)
set(VEMORA_LINKER "auto" CACHE STRING "Linker: auto (mold, lld, default), mold, lld or default")
if(NOT VEMORA_LINKER STREQUAL "default")
  set(_candidates mold lld)
  if(NOT VEMORA_LINKER STREQUAL "auto")
    set(_candidates ${VEMORA_LINKER})
  endif()
  foreach(_ld IN LISTS _candidates)
    string(TOUPPER "${_ld}" _LD)
    check_linker_flag(CXX "-fuse-ld=${_ld}" VEMORA_HAVE_LD_${_LD})
    if(VEMORA_HAVE_LD_${_LD})
      add_link_options("-fuse-ld=${_ld}")
      # Each segment on a page of its own, as GNU ld lays them out. mold 1.10 otherwise packs the
      # segments into shared pages and may place a thread-local block of zeroes (.tbss) just
      # below the page where the read-only-after-relocation part begins: that part's protection
      # then spans an unmapped page, and the loader refuses the program ("cannot apply additional
      # memory protection after relocation").
      if(_ld STREQUAL "mold")
        add_link_options("LINKER:-z,separate-code")
      endif()
      message(STATUS "Linking with ${_ld}")
      break()
    endif()
  endforeach()
endif()
