/*
 * Carries one accepted connection through a chain of asynchronous steps: read, handle, answer, and
 * read again while the connection is kept alive. A request for events leaves that loop for good
 * and makes the connection a writer of queued text. Each pending operation owns a shared pointer
 * to the session, so it lives as long as something is waiting, and its destructor gives the place
 * back to the door. It must therefore be owned by a shared_ptr before Run is called.
 */
#pragma once

// One connection of the class's server: it reads requests, hands them to
// the routes and writes the replies (a change's reply once its journal line
// is on the disk), or holds an event stream open. Over HTTP or HTTPS alike.

#include "classroom/ServerState.h"

namespace tolvane::classroom {

template <bool Tls>
using StreamOf = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

template <bool Tls>
class Session : public Connection, public std::enable_shared_from_this<Session<Tls>> {
public:
    Session(std::shared_ptr<Server::Impl> server, tcp::socket socket, std::string address, std::uint64_t place)
        : m_server(std::move(server))
        , m_stream(MakeStream(std::move(socket)))
        , m_address(std::move(address))
        , m_place(place)
    {
    }
    ~Session() override { m_server->door.Leave(m_place); }

    void Run()
    {
        if constexpr (Tls) {
            Lowest().expires_after(m_server->options.idle);
            // After a failed handshake nothing new is started: the handler's pointer is released,
            // and the socket closes with the session.
            m_stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code error) {
                if (!error)
                    self->Read();
            });
        } else {
            Read();
        }
    }

    void Send(std::string event) override
    {
        if (m_shut)
            return;
        m_queue.push_back(std::move(event));
        // The count includes the event being written, so the 65th unfinished one ends the
        // connection.
        if (m_queue.size() > 64)  // a phone that reads nothing is let go
            return Shut();
        // A length of one means no write was under way. Otherwise the running write's handler
        // takes this event up in its turn.
        if (m_queue.size() == 1)
            WriteQueued();
    }

    void Shut() override
    {
        // Set first, so later events are dropped. Closing the socket then cancels the pending
        // operations, whose handlers run with an error and release the session.
        m_shut = true;
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    bool IsShut() const override { return m_shut; }

private:
    StreamOf<Tls> MakeStream(tcp::socket socket)
    {
        if constexpr (Tls)
            return StreamOf<Tls>(std::move(socket), *m_server->tls);
        else
            return StreamOf<Tls>(std::move(socket));
    }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(m_stream); }

    void Read()
    {
        // A parser serves one message only, so each request gets a new one. The buffer is kept,
        // because it may already hold the start of the next request.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(LargestHeader));
        m_parser->body_limit(LargestBody);
        m_server->door.Busy(m_place, false);
        Lowest().expires_after(m_server->options.idle);
        http::async_read(m_stream, m_buffer, *m_parser, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            self->OnRead(error);
        });
    }

    void OnRead(beast::error_code error)
    {
        // The other side has gone or fallen silent, or this side closed: there is nobody to
        // answer.
        if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted
            || error == asio::error::eof || error == asio::error::connection_reset)
            return Shut();
        // These refusals end the connection, since the unread rest of the request would be taken
        // for the next one.
        if (error == http::error::body_limit)
            return Answer(m_server->Refused(413, "a request body has at most " + std::to_string(LargestBody) + " bytes"), false);
        if (error == http::error::header_limit)
            return Answer(m_server->Refused(431, "the request's header is too large"), false);
        if (error)
            return Answer(m_server->Refused(400, "no HTTP request"), false);
        const Request request = m_parser->release();
        m_server->door.Busy(m_place, true);
        Server::Impl::Reply reply = m_server->Handle(request, { m_address, m_holder });
        // A reply that names no holder leaves the earlier one in place, and a repeated one does
        // not reach the door again.
        if (!reply.holder.empty() && reply.holder != m_holder) {
            m_holder = reply.holder;
            m_server->door.Hold(m_place, m_holder);
        }
        // The place stays marked busy for the whole stream, as only Read clears the mark, so the
        // door's search for idle connections passes it over.
        if (reply.stream)
            return Stream(std::move(reply.listener));
        if (reply.durable) {
            auto kept = std::make_shared<Response>(std::move(reply.response));
            // `request` is gone by the time this runs, so its keep-alive wish is copied.
            return m_server->AfterSync([self = this->shared_from_this(), kept, keepAlive = request.keep_alive()] {
                self->Answer(std::move(*kept), keepAlive);
            });
        }
        Answer(std::move(reply.response), request.keep_alive());
    }

    void Answer(Response response, bool keepAlive)
    {
        response.keep_alive(keepAlive);
        response.prepare_payload();
        // The write only refers to the response, so the handler shares ownership of it until the
        // write has ended.
        auto kept = std::make_shared<Response>(std::move(response));
        Lowest().expires_after(m_server->options.idle);
        http::async_write(m_stream, *kept, [self = this->shared_from_this(), kept](beast::error_code error, std::size_t) {
            if (error || !kept->keep_alive())
                return self->Shut();
            self->Read();
        });
    }

    // An event stream: the header, then events as they come, a comment now
    // and then so that a dead connection is noticed.
    void Stream(std::string key)
    {
        Lowest().expires_never();
        m_server->AddListener(key, std::static_pointer_cast<Connection>(this->shared_from_this()));
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                           "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 2000\n\n";
        WaitForClose();
        // An empty key stands for the status stream, any other for the fate of that key.
        head += key.empty() ? m_server->routes->StatusEvent() : m_server->routes->FateEvent(key);
        Send(std::move(head));
    }

    // A stream's phone sends nothing more; a read ends when it goes away,
    // and so does the stream.
    void WaitForClose()
    {
        m_stream.async_read_some(asio::buffer(m_sink), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (!error && !self->m_shut)
                return self->WaitForClose();
            self->Shut();
            self->m_server->Forget(self.get());
        });
    }

    void WriteQueued()
    {
        // The limit covers one queued entry and is lifted afterwards, so that quiet time between
        // events does not end the stream.
        Lowest().expires_after(std::chrono::seconds(20));
        asio::async_write(m_stream, asio::buffer(m_queue.front()), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->Shut();
            self->Lowest().expires_never();
            // Removed only now, because the write's buffer pointed into this string. Starting the
            // next write from here also keeps two writes from overlapping on the stream.
            self->m_queue.pop_front();
            if (!self->m_queue.empty())
                self->WriteQueued();
        });
    }

    // Must stay declared before the stream: members are initialised in this order, and MakeStream
    // reads the server's TLS context.
    std::shared_ptr<Server::Impl> m_server;
    StreamOf<Tls> m_stream;
    std::string m_address;
    std::uint64_t m_place = 0;
    std::string m_holder;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    // A deque, because adding at its end leaves the front string in place while it is being
    // written.
    std::deque<std::string> m_queue;
    char m_sink[512];
    bool m_shut = false;
};

}
