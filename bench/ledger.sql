-- Ten years up to 15 March 2024, added to a first database. Statements are split at semicolons.

-- 100,000 customers, after the one row of all who gave no name.
insert into OldUser values (1, '', '', '', '', '', '', '');
with recursive n(i) as (select 2 union all select i + 1 from n where i < 100000)
insert into OldUser
select i, iif(i % 500 = 0, 'ბანკი ' || i, ''), '', 'გიორგი ბერიძე ' || i, 'თბილისი, რუსთაველის ' || (i % 200),
    printf('ID%07d', i), printf('%011d', i), 'იუსტიციის სამინისტრო'
from n;

-- New rates every day. Row 8 * day + currency is that currency's rate of that day.
delete from ExchangeRate;
with recursive n(day) as (select 0 union all select day + 1 from n where day < 3470)
insert into ExchangeRate
select 8 * day + UID, UID, iif(Main, 1, 2.65), iif(Main, 1, 2.7),
    date('2014-09-14', day || ' days') || 'T00:00:00.000',
    iif(day < 3470, date('2014-09-15', day || ' days') || 'T00:00:00.000', null)
from n, Valuta;

-- 1,000,000 operations, 288 a day. Of every hundred, 97 are exchanges, and of those every ninth is in roubles.
create temp table plan as
with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000)
select i, strftime('%Y-%m-%dT%H:%M:%f', '2024-03-15 10:00', (300 * (i - 1000000)) || ' seconds') as moment,
    case i % 100 when 0 then 1 when 1 then 2 when 2 then 3 when 3 then 5 else 4 end as kind,
    iif(i % 100 = 0, 2, 0 + substr('134567841', i % 9 + 1, 1)) as currency,
    (i * 7919 % 100000 + 1) / 100.0 as amount
from n;

insert into Operations
select i, moment, kind, i, iif(kind = 1, i / 100 % 19 + 1, 0), iif(kind < 4, currency, 0),
    case when kind < 4 then 0 when kind = 5 then 500 * (i / 100 % 200 + 1) when i % 3 = 0 then 1 else i % 99999 + 2 end,
    8 * max(0, cast(julianday(moment) - julianday('2014-09-14') as integer)) + currency,
    iif(kind < 4, 'შემოდინება - საბრუნავი თანხა / ნინო / დავითი / 01011012345', null)
from plan;

-- The booth buys and sells by turns, and the row of what it receives comes first.
insert into Cash (ValutaUID, Amount, OperationsUID)
select iif(kind < 4 or second = i % 2, currency, 2),
    iif(kind < 3 or second, -1, 1) * iif(kind < 4 or second = i % 2, amount, round(amount * iif(i % 2, 2.7, 2.65), 2)), i
from plan cross join (select 0 as second union all select 1)
where kind > 3 or not second;

drop table plan
