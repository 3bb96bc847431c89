// Counted-string fields of the stored records (internal to formats/).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Bytes.h"
#include "platform/rtl/ShortString.h"

namespace formats::detail {

template <std::size_t N>
void GetString(const std::uint8_t* buf, std::size_t off, rtl::ShortString<N>& s) {
  s = rtl::GetShortString(buf, off, N);
}

template <std::size_t N>
void PutString(std::uint8_t* buf, std::size_t off, const rtl::ShortString<N>& s) {
  rtl::PutShortString(buf, off, N, s.view());
}

}  // namespace formats::detail
