// The classes of a block's bytes as the walks make them, for the tests to hold against the portable
// table's. Included inside each ISA's region and namespace, after simd/generic/charstarts.h.

namespace charstarts {

template <unsigned sets>
ByteClasses classesOfBlock(const char* block)
{
    return classesOf<sets>(Block64::load(block));
}

template <std::size_t... sets>
constexpr auto classers(std::index_sequence<sets...>)
{
    return std::array{&classesOfBlock<static_cast<unsigned>(sets)>...};
}

}  // namespace charstarts

ByteClasses classBytes(const char* block, unsigned sets)
{
    static constexpr auto each = charstarts::classers(std::make_index_sequence<16>{});
    return each[sets % each.size()](block);
}
