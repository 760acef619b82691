/*
 * Moves printed bytes from a fixed buffer to a file descriptor, through one draining routine that
 * overflow, sync and bulk writes share. The first write error is kept and makes later drains fail,
 * so that Finish, called last, can report it.
 */
#include "tools/descriptor_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

bool CDescriptorBuffer::Drain() {
    const char* pData = pbase();
    std::size_t nLeft = static_cast<std::size_t>(pptr() - pbase());
    m_bPrinted = m_bPrinted || nLeft > 0;
    while (nLeft > 0 && m_nError == 0) {
        const ssize_t nWritten = write(m_fd, pData, nLeft);
        if (nWritten < 0) {
            // An interrupted write leaves the error at 0, so the loop tries the same bytes again;
            // any other errno ends it.
            m_nError = errno == EINTR ? 0 : errno;
            continue;
        }
        pData += nWritten;
        nLeft -= static_cast<std::size_t>(nWritten);
    }
    // After a failure the rest is dropped: the result is already incomplete.
    setp(m_aBuffer.data(), m_aBuffer.data() + m_aBuffer.size());
    return m_nError == 0;
}

CDescriptorBuffer::int_type CDescriptorBuffer::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CDescriptorBuffer::sync() {
    return Drain() ? 0 : -1;
}

std::streamsize CDescriptorBuffer::xsputn(const char* pData, std::streamsize nCount) {
    std::streamsize nDone = 0;
    // 10000 bytes put into an empty buffer of 8192 copy 8192, drain, then copy the remaining 1808.
    while (nDone < nCount) {
        if (pptr() == epptr() && !Drain()) {
            break;
        }
        const std::streamsize nRoom = epptr() - pptr();
        const std::streamsize nPart = std::min(nRoom, nCount - nDone);
        std::memcpy(pptr(), pData + nDone, static_cast<std::size_t>(nPart));
        pbump(static_cast<int>(nPart));
        nDone += nPart;
    }
    return nDone;
}

int CDescriptorBuffer::Finish() {
    // Drained first because this also settles m_bPrinted, on which the pardon for EBADF depends.
    Drain();
    if (close(m_fd) != 0 && m_nError == 0 && (m_bPrinted || errno != EBADF)) {
        m_nError = errno;
    }
    return m_nError;
}
