# Builds the QuillonLib catalogue from the fragments in po/*.po.
# The compiled catalogue is placed twice: under "en" (found by gettext for
# English locales) and under "C.UTF-8", which the library uses as its base
# language when the caller's locale has no translation (see Localization.cpp).
find_program(MSGCAT msgcat REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)

# quillon_add_catalogue(<target> <domain> <folder> <fragment>...)
# Merges the fragments (the first one wins for a key given twice) into
# <folder>/{en,C.UTF-8}/LC_MESSAGES/<domain>.mo, built by <target>.
function(quillon_add_catalogue target domain folder)
  set(_fragments ${ARGN})
  set(_merged ${CMAKE_CURRENT_BINARY_DIR}/po/${target}/${domain}.po)
  set(_outputs)
  set(_commands)
  foreach(_lang en C.UTF-8)
    set(_mo ${folder}/${_lang}/LC_MESSAGES/${domain}.mo)
    list(APPEND _outputs ${_mo})
    list(APPEND _commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${_lang}/LC_MESSAGES
      COMMAND ${MSGFMT} --check-format -o ${_mo} ${_merged})
  endforeach()
  add_custom_command(
    OUTPUT ${_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/po/${target}
    COMMAND ${MSGCAT} --use-first -o ${_merged} ${_fragments}
    ${_commands}
    DEPENDS ${_fragments}
    COMMENT "Compiling the ${domain} catalogue of ${target}")
  add_custom_target(${target} ALL DEPENDS ${_outputs})
endfunction()

set(QUILLON_BUILD_LOCALEDIR ${CMAKE_BINARY_DIR}/locale)
file(GLOB QUILLON_PO_FRAGMENTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
quillon_add_catalogue(quillon_catalogue QuillonLib ${QUILLON_BUILD_LOCALEDIR} ${QUILLON_PO_FRAGMENTS})

foreach(_lang en C.UTF-8)
  install(FILES ${QUILLON_BUILD_LOCALEDIR}/${_lang}/LC_MESSAGES/QuillonLib.mo
          DESTINATION share/locale/${_lang}/LC_MESSAGES)
endforeach()
