# Where quorl's files go on a system, and the Debian package made of them.
include(GNUInstallDirs)

install(TARGETS quorl quorl-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages and the changelog compressed as Debian wants them.
set(QUORL_GZ_DIR ${PROJECT_BINARY_DIR}/compressed)
set(QUORL_GZ_FILES)
set(QUORL_MAINTAINER "quorl developers <quorl@example.org>")
foreach(source doc/quorl.1 doc/quorl-render.1)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${QUORL_GZ_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORL_GZ_DIR}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${QUORL_GZ_DIR}/${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND QUORL_GZ_FILES ${QUORL_GZ_DIR}/${name}.gz)
endforeach()
# A native package's changelog is a Debian changelog, made from CHANGELOG.md.
add_custom_command(OUTPUT ${QUORL_GZ_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORL_GZ_DIR}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-changelog.sh ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${QUORL_MAINTAINER}
          | gzip -9n > ${QUORL_GZ_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/scripts/debian-changelog.sh VERBATIM)
list(APPEND QUORL_GZ_FILES ${QUORL_GZ_DIR}/changelog.gz)

# The icon, drawn by quorl-render from a descriptor: a 32x32 grid at both
# pixel sizes.
set(QUORL_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(QUORL_ICONS)
foreach(pair "64;2" "256;8")
  list(GET pair 0 side)
  list(GET pair 1 pixel)
  add_custom_command(OUTPUT ${QUORL_ICON_DIR}/${side}/quorl.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORL_ICON_DIR}/${side}
    COMMAND quorl-render ${PROJECT_SOURCE_DIR}/data/quorl-icon.desc --size=${side}x${side} --pixel-size=${pixel}
            -o ${QUORL_ICON_DIR}/${side}/quorl.png
    DEPENDS quorl-render ${PROJECT_SOURCE_DIR}/data/quorl-icon.desc VERBATIM)
  list(APPEND QUORL_ICONS ${QUORL_ICON_DIR}/${side}/quorl.png)
  install(FILES ${QUORL_ICON_DIR}/${side}/quorl.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
add_custom_target(quorl_data ALL DEPENDS ${QUORL_GZ_FILES} ${QUORL_ICONS})

install(FILES ${QUORL_GZ_DIR}/quorl.1.gz ${QUORL_GZ_DIR}/quorl-render.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/quorl.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/quorl-descriptor.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quorl.xml)
install(FILES ${QUORL_GZ_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES examples/README.md examples/face.desc examples/house.desc examples/landscape.desc
              examples/test_card.desc DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME quorl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the quorl developers")
set(CPACK_PACKAGE_CONTACT "${QUORL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "raster drawing on a coarse pixel grid")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "quorl opens a window divided into square grid pixels and draws points,
lines, polylines, circles, filled rectangles, flood fills and a soft
airbrush pixel by pixel with its own scan-conversion algorithms; a
per-pixel delay lets you watch each algorithm plot. Descriptor files
script a picture, replayed at every redisplay; quorl-render draws them
without a window, as PNG, and checks them.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
