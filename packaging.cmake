# The Debian package, made by `cpack -G DEB` in the build folder from what
# `cmake --install` installs. Its dependencies on libraries are read from
# the binaries (dpkg-shlibdeps); Qt's platform plugins are loaded at run
# time, so they are named here, and the database server stays a suggestion.
set(CPACK_PACKAGE_NAME quorvine)
set(CPACK_PACKAGE_VENDOR "The Dravonel team")
set(CPACK_PACKAGE_CONTACT "The Dravonel team <info@quorvine.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess game with its own engine and online play")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvine is a desktop chess game: two players at one board, a game against
the built-in computer player, replays of saved games, and online play, chat
and a ladder of players over a shared MariaDB/MySQL database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvine.net/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
