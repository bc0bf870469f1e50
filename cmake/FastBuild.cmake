# What makes the build fast: precompiled headers shared by every target, and unity batches.
#
# Parsing Qt's and the C++ library's headers is most of a compile here (four fifths of a
# sanitized compile of a small source), so each heavy, stable header set is compiled once into a
# precompiled header and every target reuses it (REUSE_FROM):
#   vemora_pch_core     the libraries that use no widgets: QtCore, QtGui, the C++ library
#   vemora_pch_widgets  the libraries and programs that use QtWidgets (controls and above)
#   vemora_pch_test     the test executables: adds GoogleTest and the tests' printers
# GCC takes a precompiled header only when the unit has the same flags and defines every macro
# the header was made with (extra ones are harmless), so each pch target links the least of Qt
# its users all link, and the test one has the tests' own optimisation level. A unit that cannot
# take it parses the same headers as text (the build stays right, only slower; -Winvalid-pch
# says so).
#
# New libraries need nothing: vemora_tune_targets() at the end of the top CMakeLists.txt gives
# every library and program the core or the widgets header, by whether it links QtWidgets itself;
# vemora_add_test() gives every test the test header.
#
# VEMORA_PCH=OFF builds without them. A compiler that cannot build one (checked once at
# configure time) gets the same with a warning.

option(VEMORA_PCH "Build with the shared precompiled headers" ON)

set(VEMORA_PCH_CORE_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <utility> <vector>
  <QtGlobal> <QString> <QStringList> <QList> <QHash> <QByteArray> <QDate> <QDateTime>
  <QFile> <QFileInfo> <QDir> <QRegularExpression>)
set(VEMORA_PCH_WIDGETS_HEADERS ${VEMORA_PCH_CORE_HEADERS}
  <QApplication> <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QCheckBox>
  <QRadioButton> <QGroupBox> <QBoxLayout> <QGridLayout> <QAction> <QMenu> <QMouseEvent> <QTimer>
  <QPainter> <QTableView> <QHeaderView>)
set(VEMORA_PCH_TEST_HEADERS ${VEMORA_PCH_WIDGETS_HEADERS}
  <gtest/gtest.h> <QTemporaryDir> "${CMAKE_SOURCE_DIR}/tests/support/printers.h")

if(VEMORA_PCH)
  # Can this compiler build and use a precompiled header with the tree's flags? If not, say so
  # and build without: a slower build, never a broken one.
  set(_probe "${CMAKE_BINARY_DIR}/pch_probe")
  file(WRITE "${_probe}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.25)\nproject(pch_probe CXX)\n"
    "set(CMAKE_CXX_STANDARD 20)\nadd_library(probe STATIC a.cpp)\n"
    "target_precompile_headers(probe PRIVATE <vector> <string>)\n")
  file(WRITE "${_probe}/a.cpp" "int probe() { return static_cast<int>(std::vector<std::string>(2).size()); }\n")
  get_directory_property(_opts COMPILE_OPTIONS)
  string(REPLACE ";" " " _opts "${_opts}")
  try_compile(VEMORA_PCH_WORKS PROJECT pch_probe
    SOURCE_DIR "${_probe}" BINARY_DIR "${_probe}/build"
    CMAKE_FLAGS "-DCMAKE_CXX_FLAGS=${_opts}" "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
    OUTPUT_VARIABLE _probe_out)
  if(NOT VEMORA_PCH_WORKS)
    message(WARNING "Precompiled headers do not build with this compiler; building without them.")
    set(VEMORA_PCH OFF)
  endif()
endif()

# The compiler's page faults. On a virtual machine a page fault costs tens of microseconds, and
# a compile takes tens of thousands: loading a precompiled header alone cost about 2 s of system
# time a unit, whatever its size. Each compile therefore runs with a small library loaded
# (cmake/compiler_prefault.cpp) that makes a precompiled header and the compiler's own big blocks
# of memory resident in one call each. The library is built when the tree is configured and used
# only if a compile through it works and prints nothing; otherwise the build goes on without it.
# VEMORA_PREFAULT=OFF leaves it out.
option(VEMORA_PREFAULT "Compile with the library that makes the compiler's big mappings resident at once" ON)
if(VEMORA_PREFAULT AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(_dir "${CMAKE_BINARY_DIR}/compiler-prefault")
  set(VEMORA_PREFAULT_LIB "${_dir}/libprefault.so")
  file(MAKE_DIRECTORY "${_dir}")
  execute_process(
    COMMAND "${CMAKE_CXX_COMPILER}" -O2 -shared -fPIC -o "${VEMORA_PREFAULT_LIB}"
            "${CMAKE_SOURCE_DIR}/cmake/compiler_prefault.cpp" -ldl
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_rc EQUAL 0)
    configure_file("${CMAKE_SOURCE_DIR}/cmake/compiler-prefault.in" "${_dir}/run" @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(WRITE "${_dir}/probe.cpp" "int probe() { return 1; }\n")
    execute_process(
      COMMAND "${_dir}/run" "${CMAKE_CXX_COMPILER}" -c -o "${_dir}/probe.o" "${_dir}/probe.cpp"
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  endif()
  if(_rc EQUAL 0 AND _out STREQUAL "")
    list(PREPEND CMAKE_CXX_COMPILER_LAUNCHER "${_dir}/run")
  else()
    message(STATUS "Compiling without the prefault library: ${_out}")
  endif()
endif()

# One precompiled-header target: a static library of one empty source whose only product is the
# header, compiled with the flags of its users.
function(vemora_pch_target name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${name} STATIC "${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_compile_options(${name} PRIVATE ${P_OPTIONS})
  # Clang stamps a header's build time into it by default: every fresh build folder would then make
  # a header unlike the last, and ccache would miss on every unit that takes it.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

if(VEMORA_PCH)
  vemora_pch_target(vemora_pch_core HEADERS ${VEMORA_PCH_CORE_HEADERS} LIBS Qt6::Core Qt6::Gui)
  vemora_pch_target(vemora_pch_widgets HEADERS ${VEMORA_PCH_WIDGETS_HEADERS} LIBS Qt6::Widgets)
endif()

# The test header, made once the tests' flags are known (tests/CMakeLists.txt).
function(vemora_make_test_pch)
  if(VEMORA_PCH)
    vemora_pch_target(vemora_pch_test HEADERS ${VEMORA_PCH_TEST_HEADERS}
      LIBS Qt6::Widgets GTest::gtest OPTIONS ${ARGN})
  endif()
endfunction()

# Gives target the shared header of its kind (core, widgets or test).
function(vemora_use_pch target kind)
  if(VEMORA_PCH)
    get_target_property(_own ${target} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT _own AND NOT _reuse)
      target_precompile_headers(${target} REUSE_FROM vemora_pch_${kind})
    endif()
  endif()
endfunction()

# Unity builds: the sources of a target compiled a batch at a time as one unit, so the headers
# they share are parsed and their inline code generated once a batch instead of once a source
# (a library compiles in a third to a half of its time beside the precompiled headers). Every
# library and test under src/ and tests/ is built so, in batches of at most VEMORA_UNITY_BATCH (VEMORA_UNITY_BATCH_WINDOWS for the windows)
# sources. We do not rename code for the build's sake: sources that define one name in their
# anonymous namespaces (or as statics) go into different batches. Each quoted item of
# VEMORA_UNITY_APART_<target> is such a set of sources (relative to the target's folder); the
# batches are then filled first-fit in source order keeping every set apart.
# `scripts/unity-clashes BUILD TARGET...` reads a build made with -DVEMORA_UNITY=OFF and prints the
# clashes and the line for this file; a new source that clashes is added so. A batch that fails
# to compile, or warns that a helper is unused, means a clash the script missed: a helper of
# another source with the same name and other parameters took its calls silently (the reference
# lists' two Tw did). Such a target goes into VEMORA_UNITY_EXCLUDE whole until its list is mended.
option(VEMORA_UNITY "Build the libraries and tests in unity batches" ON)
set(VEMORA_UNITY_EXCLUDE)
set(VEMORA_UNITY_APART_test_app
  "coord_tools_test.cpp export_text_menu_test.cpp import_menu_test.cpp kind_menu_test.cpp declarant_launch_test.cpp main_window_test.cpp map_window_test.cpp pointer_window_test.cpp tools_window_test.cpp trans_koor_menu_test.cpp")
set(VEMORA_UNITY_APART_test_common
  "engineers_test.cpp files_test.cpp setting_defaults_test.cpp validators_test.cpp zip_test.cpp")
set(VEMORA_UNITY_APART_test_exchange
  "companion_dxf_test.cpp coord_export_test.cpp exchange_readers_test.cpp geojson_test.cpp import_command_test.cpp kml_test.cpp mif_test.cpp")
set(VEMORA_UNITY_APART_test_grid "grid_cells_test.cpp grid_rows_test.cpp")
set(VEMORA_UNITY_APART_test_model
  "records/address_test.cpp records/client_test.cpp records/document_test.cpp records/ish_punkt_test.cpp land_use/land_use_test.cpp buildings/nested_records_test.cpp records/pribor_test.cpp records/record_lists_test.cpp documents/vid_rabot_texts_test.cpp"
  "records/address_test.cpp records/ish_punkt_auto_test.cpp"
  "spatial/clip_contours_test.cpp services/contour_naming_test.cpp print/drawing_scales_test.cpp point/point_numbering_test.cpp polygon/polygon_names_test.cpp polygon/polygon_test.cpp"
  "polygon/contour_facts_test.cpp polygon/polygon_names_test.cpp"
  "polygon/contour_order_test.cpp documents/doc_contours_test.cpp records/ish_punkt_auto_test.cpp point/point_numbering_test.cpp"
  "spatial/contour_union_test.cpp records/ish_punkt_auto_test.cpp"
  "documents/doc_contours_test.cpp documents/doc_readiness_test.cpp print/drawing_scales_test.cpp buildings/oks_blocks_test.cpp buildings/oks_test.cpp services/old_data_test.cpp documents/vid_rabot_texts_test.cpp"
  "documents/doc_contours_test.cpp documents/doc_readiness_test.cpp buildings/oks_blocks_test.cpp polygon/polygons_sort_test.cpp"
  "documents/doc_contours_test.cpp documents/doc_readiness_test.cpp services/old_data_test.cpp"
  "documents/doc_readiness_test.cpp polygon/polygons_sort_test.cpp"
  "land_use/land_use_test.cpp polygon/polygon_realty_test.cpp"
  "neighbours/neighbour_test.cpp point/point_test.cpp"
  "neighbours/neighbour_test.cpp polygon/polygon_legacy_test.cpp polygon/polygon_record_test.cpp"
  "buildings/nested_records_test.cpp polygon/polygon_record_test.cpp"
  "services/old_data_test.cpp polygon/polygon_neighbours_test.cpp")
set(VEMORA_UNITY_APART_test_model_lists "rules/contour_list_test.cpp rules/kind_step_test.cpp")
set(VEMORA_UNITY_APART_test_project
  "atomic_saves_test.cpp coord_objects_test.cpp project_land_use_test.cpp"
  "project_land_use_test.cpp project_migrations_test.cpp"
  "project_migrations_test.cpp project_neighbours_test.cpp")
set(VEMORA_UNITY_APART_test_registry
  "applied_files_test.cpp attached_files_test.cpp documents_test.cpp every_document_test.cpp exchange_client_test.cpp exchange_test.cpp export_kp_root_test.cpp export_mp_root_test.cpp export_tp_root_test.cpp export_tp_sections_test.cpp import/own_mp_test.cpp import/own_roundtrip_test.cpp import/own_small_test.cpp import/own_tp_test.cpp persons_test.cpp"
  "areas_test.cpp export_kp_root_test.cpp export_mp_root_test.cpp export_mp_sections_test.cpp export_tp_root_test.cpp export_tp_sections_test.cpp import/own_roundtrip_test.cpp parcel_parts_test.cpp spatial_test.cpp"
  "export_kp_root_test.cpp export_run_test.cpp"
  "import/own_mp_test.cpp import/sax_reader_test.cpp")
set(VEMORA_UNITY_APART_test_settings "backups_test.cpp setting_file_test.cpp")
set(VEMORA_UNITY_APART_test_settings_dialog "engineers_test.cpp servis_test.cpp")
set(VEMORA_UNITY_APART_test_settings_global
  "coord_slots_test.cpp global_settings_test.cpp settings_lists_test.cpp")
set(VEMORA_UNITY_APART_test_view_lists "characteristic_test.cpp dialogs_test.cpp lists_test.cpp")
set(VEMORA_UNITY_APART_test_view_records "document_commands_test.cpp document_test.cpp")
set(VEMORA_UNITY_APART_test_view_registry "declarant_window_test.cpp exchange_portal_window_test.cpp")
set(VEMORA_UNITY_APART_test_view_tools "dialogs_test.cpp tool_objects_test.cpp")
set(VEMORA_UNITY_APART_vemora_app
  "tav2_coord_tools.cpp tav2_kind_commands.cpp tav2_menus.cpp tav2_points.cpp"
  "tav2_pointer.cpp tav2_tool_steps.cpp")
set(VEMORA_UNITY_APART_vemora_controls "frm_cal.cpp frm_status.cpp")
set(VEMORA_UNITY_APART_vemora_model
  "records/address.cpp records/client.cpp records/coordination.cpp records/document.cpp buildings/level.cpp land_use/permited.cpp point/point_record.cpp neighbours/smegnik.cpp"
  "records/client.cpp records/document.cpp"
  "records/client.cpp buildings/flat.cpp"
  "documents/doc_contours.cpp documents/doc_readiness.cpp documents/doc_selectors.cpp buildings/oks_blocks.cpp services/old_data.cpp polygon/polygons_sort.cpp"
  "documents/doc_selectors.cpp buildings/oks_blocks.cpp"
  "buildings/flat.cpp land_use/land_use.cpp land_use/permited.cpp documents/schema_parcels.cpp buildings/sub.cpp"
  "land_use/land_use.cpp buildings/level.cpp"
  "land_use/land_use.cpp buildings/level.cpp buildings/old_number.cpp"
  "rules/map_tools.cpp polygon/polygon_buffer.cpp polygon/polygon_cleanup.cpp polygon/polygon_crossings.cpp polygon/polygon_location.cpp polygon/polygon_lookups.cpp polygon/polygon_triangulation.cpp"
  "polygon/polygon_crossings.cpp polygon/polygon_selfcheck.cpp")
set(VEMORA_UNITY_APART_vemora_print_preview "document_table_layout.cpp document_text.cpp")
set(VEMORA_UNITY_APART_vemora_registry
  "export/export_mp_root.cpp export/export_mp_root_form.cpp export/export_mp_root_related.cpp export/export_mp_root_specify.cpp export/export_schema_parcels.cpp"
  "import/egrn_address.cpp import/sax_handler.cpp"
  "import/egrn_rights.cpp import/rights_extract.cpp"
  "import/own_mp.cpp import/own_tp.cpp"
  "portal/exchange_sections.cpp portal/exchange_package.cpp portal/exchange_client.cpp")
set(VEMORA_UNITY_APART_vemora_print_preview "document_table_layout.cpp document_text.cpp")
set(VEMORA_UNITY_APART_vemora_view_print "frm_print_options.cpp frm_print_paper.cpp")
set(VEMORA_UNITY_APART_vemora_view_cad "frm_cad.cpp frm_import_cad.cpp")
set(VEMORA_UNITY_APART_vemora_view_coordinates "frm_trans_koor.cpp frm_trans_koor_import.cpp")
set(VEMORA_UNITY_APART_vemora_view_print
  "frm_print_options.cpp frm_print_paper.cpp" "frm_print_compose.cpp frm_print_input.cpp")
set(VEMORA_UNITY_APART_vemora_view_reflists "frm_grid.cpp frm_list_find.cpp")
set(VEMORA_UNITY_APART_vemora_view_settings "frm_servis.cpp frm_servis_engineers.cpp")
set(VEMORA_UNITY_APART_vemora_view_tools "frm_new_point.cpp frm_razbivka.cpp")
set(VEMORA_UNITY_BATCH 8)
# The windows' sources are large and the ones edited most: a change to one of them rebuilds its
# whole batch, so their batches are small. With the precompiled header made resident at once a
# batch costs about a second of its own: batches of two instead of four cost a clean two-core
# build about 16 s and bring the rebuild after one edit of the contour editor from 34 s to 28.
set(VEMORA_UNITY_BATCH_WINDOWS 2)
# A build without the tests (the program as `scripts/run` builds it) is built from clean far more
# often than it is rebuilt after one edit: there fuller batches pay (a third fewer units, each
# loading the precompiled header and parsing the shared headers once; 5:13 → 4:32 on two cores).
if(NOT VEMORA_TESTS)
  set(VEMORA_UNITY_BATCH 16)
  set(VEMORA_UNITY_BATCH_WINDOWS 12)
endif()

# The batch size of target t.
function(vemora_unity_batch_of t out)
  get_target_property(_srcdir ${t} SOURCE_DIR)
  if(_srcdir MATCHES "/src/(view|app)(/|$)")
    set(${out} ${VEMORA_UNITY_BATCH_WINDOWS} PARENT_SCOPE)
  else()
    set(${out} ${VEMORA_UNITY_BATCH} PARENT_SCOPE)
  endif()
endfunction()

# Puts every compiled source of target t into a unity group of at most its batch size
# sources, first fit in source order, no two sources of one VEMORA_UNITY_APART_<t> set together.
function(vemora_unity_groups t)
  vemora_unity_batch_of(${t} _batch)
  get_target_property(_srcdir ${t} SOURCE_DIR)
  get_target_property(_srcs ${t} SOURCES)
  set(_all)
  foreach(_s IN LISTS _srcs)
    if(NOT _s MATCHES "\\$<" AND _s MATCHES "\\.(cpp|cxx|cc)$")
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY "${_srcdir}" NORMALIZE OUTPUT_VARIABLE _abs)
      cmake_path(RELATIVE_PATH _abs BASE_DIRECTORY "${_srcdir}" OUTPUT_VARIABLE _rel)
      list(APPEND _all "${_rel}")
    endif()
  endforeach()
  foreach(_set IN LISTS VEMORA_UNITY_APART_${t})
    string(REPLACE " " ";" _members "${_set}")
    foreach(_m IN LISTS _members)
      if(NOT _m IN_LIST _all)
        message(FATAL_ERROR "VEMORA_UNITY_APART_${t}: no source ${_srcdir}/${_m}")
      endif()
    endforeach()
  endforeach()
  set(_count 0)
  foreach(_rel IN LISTS _all)
    set(_partners)
    foreach(_set IN LISTS VEMORA_UNITY_APART_${t})
      string(REPLACE " " ";" _members "${_set}")
      if(_rel IN_LIST _members)
        list(APPEND _partners ${_members})
      endif()
    endforeach()
    set(_g 0)
    while(_g LESS _count)
      list(LENGTH _group_${_g} _len)
      if(_len LESS _batch)
        set(_fits TRUE)
        foreach(_p IN LISTS _partners)
          if(_p IN_LIST _group_${_g})
            set(_fits FALSE)
            break()
          endif()
        endforeach()
        if(_fits)
          break()
        endif()
      endif()
      math(EXPR _g "${_g} + 1")
    endwhile()
    if(_g EQUAL _count)
      math(EXPR _count "${_count} + 1")
      set(_group_${_g})
    endif()
    list(APPEND _group_${_g} "${_rel}")
    set_source_files_properties("${_srcdir}/${_rel}" TARGET_DIRECTORY ${t}
      PROPERTIES UNITY_GROUP "${t}_${_g}")
  endforeach()
  set_target_properties(${t} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# moc runs only for a target with a QObject class, gadget or namespace of its own: for the others
# the automatic moc step and its empty unit cost seconds each for nothing. moc looks at the
# target's sources and at the headers beside them of the same name, and so does this test.
# A target that gains a Q_OBJECT needs a fresh configure (cmake -S . -B <build>) before it links.
function(vemora_moc_only_if_needed t)
  get_target_property(_moc ${t} AUTOMOC)
  if(NOT _moc)
    return()
  endif()
  get_target_property(_srcdir ${t} SOURCE_DIR)
  get_target_property(_sources ${t} SOURCES)
  foreach(_src IN LISTS _sources)
    if(_src MATCHES "^\\$<")
      return()  # a generated list: leave moc on
    endif()
    cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY "${_srcdir}")
    cmake_path(REMOVE_EXTENSION _src LAST_ONLY OUTPUT_VARIABLE _base)
    foreach(_f IN ITEMS "${_src}" "${_base}.h" "${_base}_p.h" "${_base}.hpp")
      if(EXISTS "${_f}")
        file(STRINGS "${_f}" _hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(_hits)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${t} PROPERTIES AUTOMOC OFF)
endfunction()

# moc with only this tree's include folders (cmake/moc-own-headers.in says why); the same output.
option(VEMORA_MOC_ALL_INCLUDES "Let moc read Qt's and the system's headers too" OFF)
set(VEMORA_MOC_WRAPPER)
if(NOT VEMORA_MOC_ALL_INCLUDES AND TARGET Qt6::moc AND NOT CMAKE_HOST_WIN32)
  get_target_property(VEMORA_MOC_REAL Qt6::moc IMPORTED_LOCATION)
  if(VEMORA_MOC_REAL)
    configure_file("${CMAKE_SOURCE_DIR}/cmake/moc-own-headers.in" "${CMAKE_BINARY_DIR}/moc-own-headers"
      @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
    set(VEMORA_MOC_WRAPPER "${CMAKE_BINARY_DIR}/moc-own-headers")
  endif()
endif()

# Every library and program below dir (recursively) that has no header of its own gets the core
# or the widgets one, by whether it links QtWidgets itself; with unity, every one not excluded is
# built in batches.
function(vemora_tune_targets dir unity)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS _targets)
    get_target_property(_type ${t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "^vemora_pch_")
      continue()
    endif()
    vemora_moc_only_if_needed(${t})
    get_target_property(_moc ${t} AUTOMOC)
    if(_moc AND VEMORA_MOC_WRAPPER)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE "${VEMORA_MOC_WRAPPER}")
    endif()
    if(_moc)
      # Each source includes its own moc output, so the unit moc adds is empty: loading a
      # precompiled header for it costs seconds (a 180 MB header's pages) for nothing.
      get_target_property(_bin ${t} BINARY_DIR)
      set_source_files_properties("${_bin}/${t}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${t}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    get_target_property(_libs ${t} LINK_LIBRARIES)
    if("Qt6::Widgets" IN_LIST _libs)
      vemora_use_pch(${t} widgets)
    else()
      vemora_use_pch(${t} core)
    endif()
    if(unity AND VEMORA_UNITY AND NOT t IN_LIST VEMORA_UNITY_EXCLUDE)
      vemora_unity_batch_of(${t} _batch)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
      # In a batch every source is an included file, and GCC takes a test fixture of an
      # anonymous namespace used by its test classes for a header's fault.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      endif()
      if(DEFINED VEMORA_UNITY_APART_${t})
        vemora_unity_groups(${t})
      endif()
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS _subdirs)
    vemora_tune_targets("${d}" ${unity})
  endforeach()
endfunction()
