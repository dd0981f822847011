-- PetPen's analytics store: one row per event, as the game's upload (or load-jsonl.py) sends it.
-- Run as it stands: clickhouse-client --multiquery < analytics/schema.sql
--
-- Every event is sent at least once and may be sent again (a batch the server took while the
-- game was killed or the network dropped before the answer). event_id ("<install>:<run>:<n>") is
-- unique per event, and the table is a ReplacingMergeTree ordered by it: rows with the same id
-- collapse into one. That works however a retry cuts its batches (per-batch insert deduplication
-- needs byte-identical blocks and, on this server's version, a replicated table). Until the
-- background merge has run, a resent event can still be seen twice: queries that count read
-- with FINAL (or count distinct event_id), which is exact at once.

CREATE DATABASE IF NOT EXISTS petpen;

CREATE TABLE IF NOT EXISTS petpen.events
(
    event_id   String,               -- "<install id>:<run>:<sequence>"
    install_id String,               -- the random install id; nothing else identifies the player
    ts         DateTime,             -- the device's local time of the event
    sdk        String,               -- analytics | progression | attribution
    name       String,               -- tutorial_begin, LEVEL7, Animal212, RV_<placement>, ...
    params     String,               -- the event's other parameters as JSON text
    day        Date   MATERIALIZED toDate(ts),
    run_id     String MATERIALIZED substring(event_id, 1, length(event_id) - position(reverse(event_id), ':')),
    level      Int32  MATERIALIZED toInt32(visitParamExtractInt(params, 'level'))
)
ENGINE = ReplacingMergeTree()
PARTITION BY toYYYYMM(ts)
ORDER BY (install_id, event_id);

-- A studio ships the game with a user that can only insert here, e.g. in users.xml a user
-- "petpen_upload" with <allow_databases><database>petpen</database></allow_databases>, readonly 0,
-- a quota, and the game's url https://petpen_upload:<password>@collector.example:8443/ .
