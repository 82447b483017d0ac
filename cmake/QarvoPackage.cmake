# The Debian package: "cpack -G DEB" in the build folder, or
# "cmake --build build --target package".
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QARVO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QARVO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch converter of documents to PDF, PostScript and images")
# The long description; CPack puts the summary above it.
set(CPACK_PACKAGE_DESCRIPTION "Qarvo Document Converter COM turns word-processing documents (doc, docx,
odt, rtf, html, txt) and print files (ps, prn, pdf, eps) into PDF,
PostScript, EPS, page images or any format the word processor saves, in
batches of thousands: from its window, from watched folders, from the
command line without a display, or through its D-Bus automation service.")
# The libraries the programs link come from dpkg-shlibdeps; the programs the
# converter runs, and the colour profile of its PDF/A files, are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libreoffice-writer, libreoffice-calc, libreoffice-base-drivers, ghostscript, icc-profiles-free")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-arphic-uming, fonts-ipafont-mincho, fonts-nanum, xdg-utils, qt6-translations-l10n")
include(CPack)

# The file the package build writes, for the tests that install it.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE QARVO_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QARVO_PACKAGE_FILE_NAME ${QARVO_PACKAGE_NAME}_${PROJECT_VERSION}_${QARVO_PACKAGE_ARCHITECTURE}.deb)
