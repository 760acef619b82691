#pragma once

#include <algorithm>
#include <array>
#include <streambuf>
#include <string>

// A buffered output stream buffer on a file descriptor that remembers the first failed write,
// so that the program can tell at the end whether everything it printed was written, and why
// not.
class CDescriptorBuffer : public std::streambuf {
public:
    explicit CDescriptorBuffer(int fd) : m_fd(fd) {
        setp(m_aBuffer.data(), m_aBuffer.data() + m_aBuffer.size());
    }
    CDescriptorBuffer(const CDescriptorBuffer&) = delete;
    CDescriptorBuffer& operator=(const CDescriptorBuffer&) = delete;

    // Writes what is buffered and closes the descriptor; the errno of the first failure, or 0
    // when all was written. A descriptor that was never open is no failure when nothing was
    // printed.
    int Finish();

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* pData, std::streamsize nCount) override;

private:
    bool Drain();

    int m_fd;
    int m_nError = 0;
    bool m_bPrinted = false;
    std::array<char, 8192> m_aBuffer{};
};
