# SPDX-License-Identifier: MIT
# Shell functions the tools and CI share. Source it; it runs nothing by itself:
#   . "$root/tools/lib.sh"

# kelmora_install_missing PACKAGE...
# Installs those of the Debian packages that are not installed yet, through apt-get (and
# sudo when not root), and says which; does nothing when all are there. A package of
# another architecture (wine32:i386) has that architecture added first.
kelmora_install_missing() {
    local missing=() package arch sudo=""
    for package in "$@"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    for package in "${missing[@]}"; do
        case "$package" in
            *:*)
                arch="${package##*:}"
                dpkg --print-foreign-architectures | grep -qx "$arch" ||
                    $sudo dpkg --add-architecture "$arch"
                ;;
        esac
    done
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}
