# Finds the Debian packages that scripts/install-deps installs.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
# Bullet in single precision from its .pc (Debian's BulletConfig.cmake is broken; the .pc also
# keeps us off the double-precision build that sits beside it).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
