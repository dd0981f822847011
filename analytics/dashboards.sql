-- The questions a studio asks first. Each query stands alone:
--   clickhouse-client --multiquery < analytics/dashboards.sql
-- FINAL reads every event once even before the background merge removed resent copies.

-- Daily active installs.
SELECT day, uniqExact(install_id) AS active_installs
FROM petpen.events FINAL
GROUP BY day ORDER BY day;

-- Stage funnel: the share of installs that cleared stage N (LEVELN), stages 1 to 20.
SELECT toUInt32OrZero(substring(name, 6)) AS stage,
       uniqExact(install_id) AS installs,
       round(installs / (SELECT uniqExact(install_id) FROM petpen.events FINAL), 3) AS share
FROM petpen.events FINAL
WHERE sdk = 'analytics' AND match(name, '^LEVEL[0-9]+$') AND toUInt32OrZero(substring(name, 6)) <= 20
GROUP BY stage ORDER BY stage;

-- Stage fail rate per level: failed tries over all tries (stage_fail and LEVELN).
SELECT level,
       countIf(name = 'stage_fail') AS fails,
       countIf(name = concat('LEVEL', toString(level))) AS clears,
       round(fails / (fails + clears), 3) AS fail_rate
FROM petpen.events FINAL
WHERE sdk = 'analytics' AND (name = 'stage_fail' OR match(name, '^LEVEL[0-9]+$'))
GROUP BY level ORDER BY level;

-- Retention D1 / D7: of the installs first seen on a day, the share seen again 1 and 7 days on.
SELECT first_day,
       count() AS installs,
       round(countIf(has(days, first_day + 1)) / installs, 3) AS d1,
       round(countIf(has(days, first_day + 7)) / installs, 3) AS d7
FROM
(
    SELECT install_id, min(day) AS first_day, groupUniqArray(day) AS days
    FROM petpen.events FINAL
    GROUP BY install_id
)
GROUP BY first_day ORDER BY first_day;

-- Rewarded videos per placement: requests, filled (not failed), completed (paid out).
-- A video closed early counts as filled but not completed.
SELECT placement,
       countIf(name = 'ad_request') AS requests,
       requests - countIf(name = 'ad_failed') AS filled,
       countIf(sdk = 'attribution') AS completed,
       round(filled / requests, 3) AS fill_rate,
       round(completed / filled, 3) AS completion_rate
FROM
(
    SELECT sdk, name,
           if(sdk = 'attribution', substring(name, 4), visitParamExtractString(params, 'placement')) AS placement
    FROM petpen.events FINAL
    WHERE (sdk = 'analytics' AND name IN ('ad_request', 'ad_failed')) OR (sdk = 'attribution' AND startsWith(name, 'RV_'))
)
GROUP BY placement ORDER BY placement;

-- Sessions per day: each run of the game is a session (the run part of event_id).
SELECT day, uniqExact(run_id) AS sessions, uniqExact(install_id) AS installs,
       round(sessions / installs, 2) AS sessions_per_install
FROM petpen.events FINAL
GROUP BY day ORDER BY day;
