# Finds the Debian packages that scripts/install-deps installs.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
