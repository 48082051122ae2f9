// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/failure.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

/**
 * @brief A single-subscriber push stream: nothing starts before `listen`, one listener at most.
 *
 * The producer side is a StreamController; consumers only see Stream and Subscription.
 * Errors are `Failure` values, the one error type of the client.
 */
template<class T>
class StreamController;
template<class T>
class WeakStreamController;

namespace stream_detail {

template<class T>
struct State {
    std::function<void(const T &)> onData;
    std::function<void(const Failure &)> onError;
    std::function<void()> onDone;
    std::function<void()> onListen;
    std::function<void()> onCancel;
    bool listened = false;
    bool cancelled = false;
    bool closed = false;

    [[nodiscard]] bool active() const { return listened && !cancelled && !closed; }

    void release()
    {
        onData = nullptr;
        onError = nullptr;
        onDone = nullptr;
        onListen = nullptr;
        onCancel = nullptr;
    }
};

} // namespace stream_detail

/** @brief Handle to one listener of a Stream; `cancel` stops the producer and drops later events. */
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::make_shared<std::function<void()>>(std::move(cancel)))
    {
    }

    void cancel()
    {
        if (m_cancel && *m_cancel) {
            auto fn = std::exchange(*m_cancel, nullptr);
            fn();
        }
    }

    [[nodiscard]] bool isActive() const { return m_cancel && *m_cancel; }

private:
    std::shared_ptr<std::function<void()>> m_cancel;
};

template<class T>
class Stream
{
public:
    Stream() = default;

    /** @brief An empty stream: listening to it ends it at once. */
    static Stream empty()
    {
        StreamController<T> controller;
        controller.setOnListen([weak = controller.weak()] {
            if (auto c = weak.lock())
                c->close();
        });
        return controller.stream();
    }

    Subscription listen(std::function<void(const T &)> onData, std::function<void(const Failure &)> onError = nullptr,
                        std::function<void()> onDone = nullptr)
    {
        auto state = m_state;
        if (!state || state->listened) {
            // Single subscriber: a second listener gets nothing.
            return Subscription();
        }
        state->listened = true;
        state->onData = std::move(onData);
        state->onError = std::move(onError);
        state->onDone = std::move(onDone);
        Subscription sub([state]() {
            if (state->cancelled || state->closed) {
                state->release();
                return;
            }
            state->cancelled = true;
            auto onCancel = std::move(state->onCancel);
            state->release();
            if (onCancel)
                onCancel();
        });
        // Run once and let go, so the producer captured in it does not keep the state alive forever.
        if (auto onListen = std::exchange(state->onListen, nullptr))
            onListen();
        return sub;
    }

    [[nodiscard]] bool isValid() const { return m_state != nullptr; }

private:
    friend class StreamController<T>;
    explicit Stream(std::shared_ptr<stream_detail::State<T>> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<stream_detail::State<T>> m_state;
};

/**
 * @brief The producer side of a Stream. Copies share one stream.
 *
 * A producer kept alive by the stream's own hooks (onListen/onCancel) must hold the controller
 * through weak(), or the stream and the producer keep each other alive.
 */
template<class T>
class StreamController
{
public:
    StreamController()
        : m_state(std::make_shared<stream_detail::State<T>>())
    {
    }

    [[nodiscard]] Stream<T> stream() const { return Stream<T>(m_state); }
    [[nodiscard]] WeakStreamController<T> weak() const { return WeakStreamController<T>(m_state); }

    void setOnListen(std::function<void()> fn) { m_state->onListen = std::move(fn); }
    void setOnCancel(std::function<void()> fn) { m_state->onCancel = std::move(fn); }

    void add(const T &value)
    {
        if (m_state->active() && m_state->onData) {
            auto keep = m_state; // the callback may drop the last other reference
            keep->onData(value);
        }
    }

    void addError(const Failure &failure)
    {
        if (m_state->active() && m_state->onError) {
            auto keep = m_state;
            keep->onError(failure);
        }
    }

    void close()
    {
        if (m_state->closed)
            return;
        const bool wasActive = m_state->active();
        m_state->closed = true;
        auto onDone = std::move(m_state->onDone);
        m_state->release();
        if (wasActive && onDone)
            onDone();
    }

    [[nodiscard]] bool isCancelled() const { return m_state->cancelled; }
    [[nodiscard]] bool isClosed() const { return m_state->closed; }
    [[nodiscard]] bool hasListener() const { return m_state->active(); }

private:
    friend class WeakStreamController<T>;
    explicit StreamController(std::shared_ptr<stream_detail::State<T>> state)
        : m_state(std::move(state))
    {
    }
    std::shared_ptr<stream_detail::State<T>> m_state;
};

/** @brief A controller that does not keep its stream alive; lock() gives none once the stream is gone. */
template<class T>
class WeakStreamController
{
public:
    WeakStreamController() = default;

    [[nodiscard]] std::optional<StreamController<T>> lock() const
    {
        if (auto state = m_state.lock())
            return StreamController<T>(std::move(state));
        return std::nullopt;
    }

private:
    friend class StreamController<T>;
    explicit WeakStreamController(std::weak_ptr<stream_detail::State<T>> state)
        : m_state(std::move(state))
    {
    }
    std::weak_ptr<stream_detail::State<T>> m_state;
};
