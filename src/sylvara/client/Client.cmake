# The game-server client: the call table, both events and the WebSocket client.
target_sources(ql_transport PRIVATE
    RpcFault.h RpcEvents.h
    SylvaraEvent.h SylvaraEvent.cpp
    SylvaraClient.h SylvaraClient.cpp
    SylvaraClasses.h SylvaraClasses.cpp
    SylvaraCallTable.h SylvaraCallTable.cpp
    SylvaraClientImpl.h SylvaraClientImpl.cpp
    TransportDump.h TransportDump.cpp
)
