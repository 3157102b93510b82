# The compiler settings every target of the project is built with: strict
# warnings, and Qt's switches that turn implicit conversions between byte
# strings and QString into compile errors. The program keeps GB2312 bytes and
# Unicode text apart on purpose (GB2312 on disk and across the plug-in
# interface, QString in the widgets); an implicit conversion would read the
# bytes as UTF-8 (or Latin-1) and garble the text, so every conversion has to
# be written out.
#
# Qt's headers come in as system includes (imported targets), so they do not
# trip these warnings.
#
# Warnings stay warnings by default; scripts/test.sh configures with
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON so that a test run fails on any.
if(NOT TARGET quillary_build_settings)
  add_library(quillary_build_settings INTERFACE)
  target_compile_options(quillary_build_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast)
  target_compile_definitions(quillary_build_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endif()

# quillary_apply_build_settings(<dir>): links the settings into every target
# that compiles code and is defined in <dir> or below, so that no library,
# program, plug-in, test, benchmark or tool of the project is built without
# them, whoever adds it. Called once, after all subdirectories are added.
function(quillary_apply_build_settings dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT "quillary_build_settings" IN_LIST links)
        # Only for building the target itself: nothing to pass on to the
        # targets that link it, which get the settings of their own.
        set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES quillary_build_settings)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quillary_apply_build_settings("${subdir}")
  endforeach()
endfunction()
