// The title preview's sound: a renderer that takes 16-bit PCM on the streaming thread into a
// bounded buffer, and the buffer as the pull source of a Qt Multimedia audio sink, which reads
// it on its own schedule. A full buffer drops the oldest sound; an empty one gives silence.
#pragma once

#include "mediagraph/BaseRenderer.h"

#include <QAudioFormat>
#include <QIODevice>

#include <deque>
#include <memory>
#include <mutex>

class CDvdSoundBuffer : public QIODevice {
public:
    explicit CDvdSoundBuffer(std::size_t capacity) : capacity_(capacity) {}
    void Push(const char* data, std::size_t size);
    void Clear();
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex lock_;
    std::deque<char> bytes_;
    std::size_t capacity_;
};

class CDvdPreviewSound : public mg::CBaseRenderer {
public:
    explicit CDvdPreviewSound(std::shared_ptr<CDvdSoundBuffer> buffer);

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnStopStreaming() override;

    // The format of the connected stream (valid once connected).
    QAudioFormat Format() const { return format_; }

private:
    std::shared_ptr<CDvdSoundBuffer> buffer_;
    QAudioFormat format_;
};
