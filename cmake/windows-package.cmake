# The Windows release: the two programs, the stand-in skin library beside them, and the README,
# as a zip file and as an installer.
install(TARGETS txt2pdf brevund-txt2pdf SkinH_VB6 RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_PACKAGE_NAME brevund-txt2pdf)
set(CPACK_PACKAGE_VENDOR Brevund)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Brevund Text To PDF Converter")
set(CPACK_PACKAGE_FILE_NAME brevund-txt2pdf-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Brevund Text To PDF Converter")
set(CPACK_PACKAGE_EXECUTABLES brevund-txt2pdf "Brevund Text To PDF Converter")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
find_program(BREVUND_MAKENSIS makensis)
if(BREVUND_MAKENSIS)
  list(APPEND CPACK_GENERATOR NSIS)
  # A 64-bit installer for the 64-bit programs, installing where 64-bit programs go.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_DISPLAY_NAME "Brevund Text To PDF Converter")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/win32/brevund-txt2pdf.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME brevund-txt2pdf.exe)
endif()
include(CPack)
