# Sourced by the packaging checks. check_icon_sizes ICO: the icon holds exactly the six sizes
# that Windows shows, each at 32-bit colour.
check_icon_sizes() {
    local listing size
    listing=$(icotool --list "$1")
    echo "$listing"
    for size in 16 32 48 64 128 256; do
        grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$listing" \
            || { echo "the icon has no ${size}x${size} image at 32-bit colour"; exit 1; }
    done
    [[ $(wc -l <<<"$listing") -eq 6 ]] || { echo "the icon holds other images as well"; exit 1; }
}
